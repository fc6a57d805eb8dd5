/*
 * Starts velto-host in a forked child and waits for it. The child discards stdout and sends stderr
 * to a file in dir. It points the Qt platform at the off-screen plugin and both XDG folders at
 * dir. The parent returns the exit code and that file's text, with -1 when the child did not exit
 * normally.
 */
#include "host_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

HostRun runHost(const std::vector<std::string>& args, const std::filesystem::path& dir)
{
    const std::string errFile = (dir / "stderr").string();
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen(errFile.c_str(), "w", stderr);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        std::vector<std::string> copy = args;
        std::vector<char*> argv = {const_cast<char*>(VELTO_HOST_EXE)};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(VELTO_HOST_EXE, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}
