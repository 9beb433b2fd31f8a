#pragma once
// A folder under the system's temporary folder for the files a test writes, removed with
// everything in it; `TempWorkingFolder` is also the current directory while it exists.

#include <string>
#include <string_view>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes the bytes to a file at that path under the folder (folders on the way are made)
    // and returns its full path.
    std::string write(const std::string& relativePath, std::string_view bytes) const;
    std::string write(const std::string& relativePath, const std::vector<unsigned char>& bytes) const
    {
        return write(relativePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    const std::string& path() const { return folder; }

private:
    std::string folder;
};

class TempWorkingFolder : public TempFolder {
public:
    TempWorkingFolder();
    ~TempWorkingFolder();

private:
    std::string previous;
};
