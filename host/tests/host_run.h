#pragma once
// Runs velto-host as a child process with the off-screen platform and a private data folder.
#include <filesystem>
#include <string>
#include <vector>

struct HostRun {
    int code = -1;    // exit code, -1 when the host did not exit normally
    std::string err;  // what it wrote on stderr
};

HostRun runHost(const std::vector<std::string>& args, const std::filesystem::path& dir);
