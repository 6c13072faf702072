#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A folder of the fuzzing process's own for the files a target writes and reads back; it goes
// when the process ends normally (a crash leaves it, beside the reproducer).
class CScratchFolder {
public:
    static const std::filesystem::path& Path() {
        static const std::filesystem::path folder = Make();
        // Registered after the path's own destructor, so it runs while the path is still there.
        [[maybe_unused]] static const bool bRemoveAtExit = std::atexit(Remove) == 0;
        return folder;
    }

    static std::string WriteFile(std::string_view strName, std::string_view bytes) {
        const std::filesystem::path path = Path() / strName;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

private:
    static std::filesystem::path Make() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("arrange-fuzz." + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return folder;
    }

    static void Remove() {
        std::error_code error;
        std::filesystem::remove_all(Path(), error);
    }
};
