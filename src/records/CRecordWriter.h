#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The copy of a record that goes to the arranged file: "№", "ё" and "Ё" (code page 866 bytes
// 0xFC, 0xF1, 0xF0) become "N", "e" and "E", and the first six characters of the electronic number
// formatted as "%06d" stand in characters 2-7, as far as the record reaches.
std::string StampRecord(std::string_view record, int nElectrNumber);

// The name of a file without its folder (up to the last "/") and without its last "." and what
// follows.
std::string FileTitle(std::string_view path);

// The arranged file's name: the loaded file's title, ".", the output extension.
std::string OutputFileName(std::string_view strTitle, std::string_view strExtension);

// The arranged file while it is written: a file with no name in the target's folder (O_TMPFILE),
// or where the file system has no such files, one under an unpredictable temporary name that the
// next file of the same target removes. Only Commit gives it the target's name, in one step, so
// that no failure, crash or kill at any moment leaves a part of it under any name; an earlier
// file of that name stays as it was until then. Every operation gives the system's reason for a
// failure, empty on success.
class CArrangedFile {
public:
    explicit CArrangedFile(std::filesystem::path target);
    // An uncommitted file goes with the object.
    ~CArrangedFile();
    CArrangedFile(const CArrangedFile&) = delete;
    CArrangedFile& operator=(const CArrangedFile&) = delete;

    std::error_code Open();
    // Writes every record stamped with nFirstNumber, nFirstNumber + 1, ... and flushes them.
    std::error_code Write(const std::vector<std::string_view>& records, int nFirstNumber);
    // Gives the file the target's name, replacing a file of that name and taking its mode (and its
    // owner, where this user may give it), and flushes the folder.
    std::error_code Commit();

    const std::filesystem::path& Target() const { return m_target; }
    // The SHA-256 of the bytes written, in hexadecimal.
    const std::string& Sha256() const { return m_strSha256; }

private:
    std::error_code LinkUnnamed(const std::filesystem::path& name) const;
    std::error_code ReplaceTarget(const std::filesystem::path& temp) const;
    void RemoveLeftovers() const;

    std::filesystem::path m_target;
    std::filesystem::path m_temp;  // empty while the file has no name
    int m_fd = -1;
    bool m_bCommitted = false;
    std::string m_strSha256;
};

// The number after n; past the largest int it wraps like the 32-bit counter it is.
int NextElectrNumber(int n, std::size_t nCount = 1);

// Writes every record stamped with nElectrNumber, nElectrNumber + 1, ... to target through a
// CArrangedFile and leaves in nElectrNumber the number after the last one used. On failure the
// result is false and nElectrNumber is unchanged.
bool WriteRecords(const std::filesystem::path& target, const std::vector<std::string_view>& records, int& nElectrNumber);
