#pragma once

// Small and read-only file systems for the fault tests: tmpfs mounts in a mount namespace of the
// test process, so that nothing is seen outside it.

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

// Enters a mount namespace of this process whose mounts do not reach the rest of the machine;
// empty when done, otherwise why it could not be.
inline const std::string& EnterPrivateMounts() {
    static const std::string strError = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("making / private: ") + std::strerror(errno);
        }
        return std::string();
    }();
    return strError;
}

// A 64 KiB tmpfs mounted on a folder for the life of the object.
class CSmallDisk {
public:
    explicit CSmallDisk(std::filesystem::path folder) : m_folder(std::move(folder)) {
        std::filesystem::create_directories(m_folder);
        if (!EnterPrivateMounts().empty()) {
            m_strError = EnterPrivateMounts();
        } else if (::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            m_strError = std::string("mounting tmpfs: ") + std::strerror(errno);
        }
    }
    ~CSmallDisk() {
        if (m_strError.empty()) {
            ::umount2(m_folder.c_str(), MNT_DETACH);
        }
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    const std::string& Error() const { return m_strError; }

    bool SetReadOnly(bool bReadOnly) const {
        const unsigned long nFlags = MS_REMOUNT | (bReadOnly ? MS_RDONLY : 0);
        return ::mount(nullptr, m_folder.c_str(), nullptr, nFlags, nullptr) == 0;
    }

    // Writes a file until the disk refuses more; the bytes it holds.
    std::uintmax_t Fill(const std::string& strName) const {
        const std::string block(4096, 'f');
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> pFile(std::fopen((m_folder / strName).c_str(), "wb"),
                                                              std::fclose);
        if (!pFile) {
            return 0;
        }
        std::setvbuf(pFile.get(), nullptr, _IONBF, 0);
        while (std::fwrite(block.data(), 1, block.size(), pFile.get()) == block.size()) {
        }
        pFile.reset();
        return std::filesystem::file_size(m_folder / strName);
    }

    // Puts the file source over the file target inside this disk: that one file then stays
    // writable while the disk is read-only.
    bool BindFile(const std::filesystem::path& source, const std::filesystem::path& target) const {
        return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }

private:
    std::filesystem::path m_folder;
    std::string m_strError;
};
