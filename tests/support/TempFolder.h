#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Tests build their fixtures inside it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class CTempFolder {
public:
    CTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostenval-XXXXXX").string();
        oPath = ::mkdtemp(pattern.data());
    }
    ~CTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(oPath, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return oPath; }
    // The folder in the Windows spelling the code under test receives.
    std::string Windows() const {
        std::string text = oPath.string();
        for (char& c : text)
            if (c == '/')
                c = '\\';
        return text;
    }
    // An entry below the folder, in the same spelling.
    std::string Windows(const std::string& relative) const { return Windows() + '\\' + relative; }
    // Writes a file (and its folders) below the folder.
    void Write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path file = oPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(oPath / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path oPath;
};
