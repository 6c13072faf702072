/*
 * Opens, writes and commits a CArrangedFile in that order, stopping at the first step that reports
 * failure.
 */
#include "support/CWriteRecords.h"

#include "records/CArrangedFile.h"

bool WriteRecords(const std::filesystem::path& target, const std::vector<std::string_view>& records, int& nElectrNumber) {
    CArrangedFile file(target);
    if (file.Open() || file.Write(records, nElectrNumber) || file.Commit()) {
        return false;
    }
    nElectrNumber += static_cast<int>(records.size());
    return true;
}
