#include "records/CRecordWriter.h"

#include "records/CSha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkSize = 1u << 20;
constexpr std::size_t kTempDigits = 16;

std::error_code LastError() {
    return {errno, std::system_category()};
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t nWritten = ::write(fd, bytes.data(), bytes.size());
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// "<target name>.<16 hexadecimal digits>.tmp": a name no one can foresee.
fs::path TemporaryPath(const fs::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    char szDigits[kTempDigits + 1];
    std::snprintf(szDigits, sizeof szDigits, "%016llx", static_cast<unsigned long long>(random()));
    fs::path temp = target;
    temp += std::string(".") + szDigits + ".tmp";
    return temp;
}

bool IsTemporaryOf(const std::string& strName, const std::string& strTarget) {
    const std::size_t nLength = strTarget.size() + 1 + kTempDigits + 4;
    return strName.size() == nLength && strName.compare(0, strTarget.size() + 1, strTarget + ".") == 0 &&
           strName.compare(nLength - 4, 4, ".tmp") == 0 &&
           strName.find_first_not_of("0123456789abcdef", strTarget.size() + 1) == nLength - 4;
}

// Calls make with fresh temporary names beside target until one is not taken; the name made.
template <typename TMake>
std::error_code MakeUnique(const fs::path& target, fs::path& made, TMake make) {
    for (int nTry = 0; nTry < 100; ++nTry) {
        made = TemporaryPath(target);
        if (make(made)) {
            return {};
        }
        if (errno != EEXIST) {
            return LastError();
        }
    }
    return LastError();
}

std::error_code SyncFolder(const fs::path& target) {
    const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return LastError();
    }
    std::error_code error;
    if (::fsync(fd) != 0) {
        error = LastError();
    }
    ::close(fd);
    return error;
}

// The mode of the file being replaced, and its owner where this user may give it.
void TakeOwnerAndMode(int fd, const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return;
    }
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        [[maybe_unused]] const int nIgnored = ::fchown(fd, old.st_uid, old.st_gid);
    }
    [[maybe_unused]] const int nIgnored = ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

CArrangedFile::CArrangedFile(std::filesystem::path target) : m_target(std::move(target)) {}

CArrangedFile::~CArrangedFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_bCommitted && !m_temp.empty()) {
        ::unlink(m_temp.c_str());
    }
}

// What a killed save of the same name may have left under a temporary name.
void CArrangedFile::RemoveLeftovers() const {
    std::error_code error;
    const std::string strTarget = m_target.filename().string();
    for (fs::directory_iterator it(FolderOf(m_target), error), end; !error && it != end; it.increment(error)) {
        if (IsTemporaryOf(it->path().filename().string(), strTarget)) {
            fs::remove(it->path(), error);
        }
    }
}

std::error_code CArrangedFile::Open() {
    // A folder under the target's name would stop only the commit, when the numbers are spent.
    struct stat existing {};
    if (::stat(m_target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    RemoveLeftovers();
    m_fd = ::open(FolderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        return {};
    }
    return MakeUnique(m_target, m_temp, [this](const fs::path& temp) {
        m_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return m_fd >= 0;
    });
}

std::error_code CArrangedFile::Write(const std::vector<std::string_view>& records, int nFirstNumber) {
    CSha256 sha256;
    // One buffer for every chunk: made afresh each time, it would grow by copying and fault in new
    // pages for every megabyte written.
    std::string chunk;
    chunk.reserve(kChunkSize + (records.empty() ? 0 : records.front().size()));
    int nNumber = nFirstNumber;
    for (std::size_t i = 0; i < records.size(); ++i) {
        chunk += StampRecord(records[i], nNumber);
        nNumber = NextElectrNumber(nNumber);
        if (chunk.size() >= kChunkSize || i + 1 == records.size()) {
            sha256.Add(chunk);
            if (!WriteAll(m_fd, chunk)) {
                return LastError();
            }
            chunk.clear();
        }
    }
    m_strSha256 = sha256.HexDigest();
    return ::fsync(m_fd) == 0 ? std::error_code() : LastError();
}

// Links the unnamed file in under name: through /proc, or without it where this process may.
std::error_code CArrangedFile::LinkUnnamed(const fs::path& name) const {
    if (::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        return {};
    }
    const std::string strProcPath = "/proc/self/fd/" + std::to_string(m_fd);
    if (::linkat(AT_FDCWD, strProcPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return {};
    }
    return LastError();
}

std::error_code CArrangedFile::ReplaceTarget(const fs::path& temp) const {
    if (::rename(temp.c_str(), m_target.c_str()) == 0) {
        return {};
    }
    const std::error_code error = LastError();
    ::unlink(temp.c_str());
    return error;
}

std::error_code CArrangedFile::Commit() {
    TakeOwnerAndMode(m_fd, m_target);
    std::error_code error;
    if (!m_temp.empty()) {
        error = ReplaceTarget(m_temp);
    } else if ((error = LinkUnnamed(m_target)) == std::errc::file_exists) {
        // A file of that name is replaced through a linked name of its own, in one rename.
        fs::path linked;
        error = MakeUnique(m_target, linked, [this](const fs::path& temp) { return !LinkUnnamed(temp); });
        if (!error) {
            error = ReplaceTarget(linked);
        }
    }
    if (error) {
        return error;
    }
    m_bCommitted = true;
    return SyncFolder(m_target);
}

bool WriteRecords(const std::filesystem::path& target, const std::vector<std::string_view>& records, int& nElectrNumber) {
    CArrangedFile file(target);
    if (file.Open() || file.Write(records, nElectrNumber) || file.Commit()) {
        return false;
    }
    nElectrNumber = NextElectrNumber(nElectrNumber, records.size());
    return true;
}
