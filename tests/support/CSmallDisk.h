#pragma once

// A small disk for the fault tests, made through the platform's file seam (CFileFaults.h) instead
// of a mount, so that it needs no privilege: the files under one folder share 64 KiB, counted in
// pages of 4 KiB as tmpfs counts them. A write that needs more pages than are free fails with
// ENOSPC, and one that grows no file into a new page still succeeds, as on a full disk; set
// read-only, every change under the folder fails with EROFS but for the files bound into it.
// Only what goes through platform/ sees the disk; the space of an unnamed file that is dropped
// without a name is not given back.

#include "platform/CFile.h"
#include "platform/CFileFaults.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

class CSmallDisk : public IFileFaults {
public:
    explicit CSmallDisk(std::filesystem::path folder) : m_strFolder(folder.string()) {
        std::filesystem::create_directories(folder);
        SetFileFaults(this);
    }
    ~CSmallDisk() override { SetFileFaults(nullptr); }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool SetReadOnly(bool bReadOnly) {
        m_bReadOnly = bReadOnly;
        return true;
    }

    // Writes a file until the disk refuses more; the bytes it holds.
    std::uintmax_t Fill(const std::string& strName) const {
        CSystemResult<CFile> file = CFile::Open(m_strFolder + "/" + strName, CFile::EOpen::Replace);
        if (!file) {
            return 0;
        }
        const std::string block(kPage, 'f');
        while (!file->Write(block)) {
        }
        return file->Size().ValueOr(0);
    }

    // Makes target, inside this disk, a name of the file source: that one file then stays
    // writable while the disk is read-only.
    bool BindFile(const std::filesystem::path& source, const std::filesystem::path& target) {
        std::error_code error;
        std::filesystem::remove(target, error);
        std::filesystem::create_hard_link(source, target, error);
        m_bound.insert(target.string());
        return !error;
    }

    int Fault(const CFileCall& call) override {
        if (!Holds(call.m_strPath)) {
            return 0;
        }
        if (m_bReadOnly && call.m_eOp != EFileOp::Flush && !m_bound.contains(call.m_strPath)) {
            return EROFS;
        }
        const std::int64_t nPages = Pages(call.m_nSizeAfter) - Pages(call.m_nSizeBefore);
        if (call.m_eOp == EFileOp::Remove) {
            m_nUsedPages -= std::min(m_nUsedPages, Pages(call.m_nSizeBefore));
        } else if ((call.m_eOp == EFileOp::Write || call.m_eOp == EFileOp::Truncate) && nPages != 0) {
            if (m_nUsedPages + nPages > kPages) {
                return ENOSPC;
            }
            m_nUsedPages += nPages;
        }
        return 0;
    }

private:
    static constexpr std::int64_t kPage = 4096;
    static constexpr std::int64_t kPages = 16;

    static std::int64_t Pages(std::uint64_t nBytes) {
        return static_cast<std::int64_t>((nBytes + kPage - 1) / kPage);
    }
    bool Holds(const std::string& strPath) const {
        return strPath == m_strFolder || strPath.starts_with(m_strFolder + "/");
    }

    std::string m_strFolder;
    bool m_bReadOnly = false;
    std::set<std::string> m_bound;
    std::int64_t m_nUsedPages = 0;
};
