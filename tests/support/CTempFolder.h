/*
 * Gives each test its own folder under the system temporary folder, named with two random numbers,
 * and removes it with all its contents on destruction. File builds paths inside it; Write and Read
 * take any path.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class CTempFolder {
public:
    CTempFolder() {
        std::random_device random;
        // Two random_device draws make a clash between concurrent test processes unlikely.
        // create_directories does not fail on an existing name, so a clash would share a folder.
        m_path = std::filesystem::temp_directory_path() /
                 ("arrange-app-tests-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~CTempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& strName) const { return (m_path / strName).string(); }

    static void Write(const std::string& strPath, const std::string& strBytes) {
        std::ofstream(strPath, std::ios::binary) << strBytes;
    }

    // The whole file; none when it does not exist.
    static std::optional<std::string> Read(const std::string& strPath) {
        std::ifstream file(strPath, std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> vNames;
        // Lists only direct entries, in the order the file system gives them, unsorted.
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            vNames.push_back(entry.path().filename().string());
        }
        return vNames;
    }

private:
    std::filesystem::path m_path;
};
