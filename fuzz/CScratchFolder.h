#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A folder of the fuzzing process's own for the files a target writes and reads back, in memory
// where it can be; it goes when the process ends normally (a crash leaves it, beside the
// reproducer).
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
    // In memory where the system has a memory file system: a target whose writes are flushed to
    // the disk each time (the settings file's) would otherwise wait milliseconds for every input.
    static std::filesystem::path Make() {
        const std::string strName = "arrange-fuzz." + std::to_string(::getpid());
        std::error_code error;
        for (const std::filesystem::path& base : {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
            if (std::filesystem::create_directories(base / strName, error)) {
                return base / strName;
            }
        }
        return std::filesystem::temp_directory_path() / strName;
    }

    static void Remove() {
        std::error_code error;
        std::filesystem::remove_all(Path(), error);
    }
};
