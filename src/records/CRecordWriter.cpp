#include "records/CRecordWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

namespace {

constexpr std::size_t kNumberFirst = 1;  // 0-based offset of character 2
constexpr std::size_t kNumberLength = 6;

char ReplacedLetter(char c) {
    switch (static_cast<unsigned char>(c)) {
        case 0xFC: return 'N';
        case 0xF1: return 'e';
        case 0xF0: return 'E';
        default: return c;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t nWritten = ::write(fd, bytes.data(), bytes.size());
        if (nWritten < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}

// A name beside the target that no other writer of this process or another one picks.
std::filesystem::path TemporaryPath(const std::filesystem::path& target) {
    static std::atomic<unsigned> nCounter{0};
    std::filesystem::path temp = target;
    temp += "." + std::to_string(::getpid()) + "." + std::to_string(nCounter++) + ".tmp";
    return temp;
}

// The number after n; past the largest int it wraps like the 32-bit counter it is.
int NextNumber(int n) {
    return static_cast<int>(static_cast<unsigned>(n) + 1u);
}

bool WriteStamped(int fd, const std::vector<std::string>& records, int nElectrNumber) {
    std::string chunk;
    for (const std::string& record : records) {
        chunk += StampRecord(record, nElectrNumber);
        nElectrNumber = NextNumber(nElectrNumber);
        if (chunk.size() >= (1u << 20) && !WriteAll(fd, std::exchange(chunk, {}))) {
            return false;
        }
    }
    return WriteAll(fd, chunk);
}

}  // namespace

std::string StampRecord(std::string_view record, int nElectrNumber) {
    std::string copy(record);
    std::transform(copy.begin(), copy.end(), copy.begin(), ReplacedLetter);
    char szNumber[16];
    std::snprintf(szNumber, sizeof szNumber, "%06d", nElectrNumber);
    for (std::size_t i = 0; i < kNumberLength && kNumberFirst + i < copy.size(); ++i) {
        copy[kNumberFirst + i] = szNumber[i];
    }
    return copy;
}

std::string FileTitle(std::string_view path) {
    const std::size_t nSlash = path.find_last_of("/\\");
    std::string_view name = nSlash == std::string_view::npos ? path : path.substr(nSlash + 1);
    const std::size_t nDot = name.rfind('.');
    return std::string(nDot == std::string_view::npos ? name : name.substr(0, nDot));
}

std::string OutputFileName(std::string_view strTitle, std::string_view strExtension) {
    return std::string(strTitle) + "." + std::string(strExtension);
}

bool WriteRecords(const std::filesystem::path& target, const std::vector<std::string>& records, int& nElectrNumber) {
    const std::filesystem::path temp = TemporaryPath(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    bool bOk = WriteStamped(fd, records, nElectrNumber);
    bOk = ::fsync(fd) == 0 && bOk;
    bOk = ::close(fd) == 0 && bOk;
    std::error_code error;
    if (bOk) {
        std::filesystem::rename(temp, target, error);
        bOk = !error;
    }
    if (!bOk) {
        std::filesystem::remove(temp, error);
        return false;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        nElectrNumber = NextNumber(nElectrNumber);
    }
    return true;
}
