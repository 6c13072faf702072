/*
 * Decides whether only root and one user can change what a path leads to, by walking it name by
 * name as a lookup would. A queue of pending names is consumed from the front, while the folder
 * reached so far is kept as a string. Each name is examined with lstat together with the folder
 * holding it. A symbolic link's target is split and put at the front of the queue, so the walk
 * continues through it. The walk ends true only at a regular file that is the last name.
 */
#include "platform/CPathOwners.h"

#include "platform/CFileIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>

namespace {

// Every link followed counts toward this limit; one more fails the check, so a loop of links
// cannot keep the walk going.
constexpr int kMaxLinks = 40;  // as the kernel's own limit on links in one lookup

// The trailing '/' added to the path flushes the last name, and empty names are dropped, so
// "/usr//lib/" gives {"usr", "lib"}.
std::deque<std::string> Components(const std::string& strPath) {
    std::deque<std::string> parts;
    std::string part;
    for (const char c : strPath + '/') {
        if (c != '/') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(std::move(part));
            part.clear();
        }
    }
    return parts;
}

// "/a/b" gives "/a"; "/a" and "/" both give "/", because the slash is at index 0, so ".." at the
// root stays at the root.
std::string Parent(const std::string& strFolder) {
    const std::size_t nSlash = strFolder.find_last_of('/');
    return nSlash == 0 || nSlash == std::string::npos ? "/" : strFolder.substr(0, nSlash);
}

// Avoids a double slash at the root: ("/", "etc") gives "/etc", while ("/etc", "ssl") gives
// "/etc/ssl".
std::string Join(const std::string& strFolder, const std::string& strName) {
    return strFolder == "/" ? "/" + strName : strFolder + "/" + strName;
}

// A root-owned entry passes for every nUser.
bool OwnedBy(const struct stat& info, uid_t nUser) {
    return info.st_uid == 0 || info.st_uid == nUser;
}

bool WritableByOthers(const struct stat& info) {
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace

// Walks the path as the kernel would, one name at a time, so that every folder and link that a
// lookup passes is examined where it stands.
bool OnlyOwnersMayChange(const std::string& strPath, std::uint32_t nUser) {
    // A relative path is put after CurrentFolder(), so the walk always starts at "/".
    std::deque<std::string> pending = Components(strPath[0] == '/' ? strPath : CurrentFolder() + "/" + strPath);
    std::string strFolder = "/";
    struct stat info {};
    // The loop examines only the folder holding each name, so the root folder itself is checked
    // here first.
    if (::lstat("/", &info) != 0 || !OwnedBy(info, nUser) || (WritableByOthers(info) && !(info.st_mode & S_ISVTX))) {
        return false;
    }
    int nLinks = 0;
    while (!pending.empty()) {
        const std::string strName = std::move(pending.front());
        pending.pop_front();
        // ".." moves up lexically, which matches the kernel: strFolder only ever becomes a real
        // folder (links are spliced out, never entered), and its ancestors were already checked.
        if (strName == ".") {
            continue;
        }
        if (strName == "..") {
            strFolder = Parent(strFolder);
            continue;
        }
        const std::string strNext = Join(strFolder, strName);
        struct stat folder {};
        // The entry is examined with lstat, so a link is judged as itself; its folder is re-read
        // at each step so that the sticky-bit rule applies to the folder that holds this name.
        if (::lstat(strFolder.c_str(), &folder) != 0 || ::lstat(strNext.c_str(), &info) != 0 || !OwnedBy(info, nUser) ||
            (WritableByOthers(folder) && !(folder.st_mode & S_ISVTX))) {
            return false;
        }
        if (S_ISLNK(info.st_mode)) {
            // One byte more than lstat reported lets a target that grew since then fill the
            // buffer; such a target is then refused by the length test below.
            std::vector<char> target(static_cast<std::size_t>(info.st_size) + 1);
            const ssize_t nLength = ::readlink(strNext.c_str(), target.data(), target.size());
            if (++nLinks > kMaxLinks || nLength <= 0 || static_cast<std::size_t>(nLength) >= target.size()) {
                return false;
            }
            const std::string strTarget(target.data(), static_cast<std::size_t>(nLength));
            std::deque<std::string> parts = Components(strTarget);
            // A relative target resolves from strFolder, the folder holding the link; its names
            // are walked before the rest of the path.
            pending.insert(pending.begin(), parts.begin(), parts.end());
            // nLength is above 0 here, so strTarget has a first character.
            if (strTarget[0] == '/') {
                strFolder.assign(1, '/');  // assigning "/" trips a false -Wrestrict of g++ 12
            }
        } else if (S_ISDIR(info.st_mode)) {
            strFolder = strNext;
        } else {
            // Anything that is neither a link nor a folder must be the last name: "/etc/passwd/x"
            // fails because "x" is still pending.
            return pending.empty() && S_ISREG(info.st_mode) && !WritableByOthers(info);
        }
    }
    return false;  // the path ends in a folder
}

// The effective user, the one whose rights file access uses.
bool OnlyThisUserMayChange(const std::string& strPath) {
    return OnlyOwnersMayChange(strPath, ::geteuid());
}
