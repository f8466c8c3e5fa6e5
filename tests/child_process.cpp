/*
 * Runs a program from the build folder as a child process, on Windows or POSIX, for tests that
 * must stop it abruptly. The constructor makes one pipe for the child's standard input and one for
 * its standard output, and starts the program with the given arguments. It then writes the whole
 * input at once and closes that pipe, so the child sees the end of its input. The output's read
 * end is wrapped in a C stream for ReadLine. Wait reaps the child once and keeps the status in
 * status_, Kill ends the child and then waits, and the destructor kills any child that was never
 * waited for.
 */
#include "child_process.h"

#include <cstdio>

#include "test_support.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "media/windows/wide.h"
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testing_support {

#ifdef _WIN32

// The started process and its thread handle, and the read end of its output wrapped as a C stream.
struct ChildProcess::System {
  PROCESS_INFORMATION process{};
  FILE* out = nullptr;
};

namespace {

// The exit status a shell tells of a SIGKILL.
constexpr int kKilled = 128 + 9;

// One argument as the program's command line quotes it.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring quoted = L"\"";
  for (wchar_t c : arg) {
    if (c == L'"') quoted += L'\\';
    quoted += c;
  }
  return quoted + L"\"";
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input)
    : system_(std::make_unique<System>()) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite;
  // The input pipe's buffer is the input's size plus 4096, so the single write further down can
  // finish before the child reads anything.
  if (!CreatePipe(&inRead, &inWrite, &inherit, static_cast<DWORD>(input.size() + 4096)) ||
      !CreatePipe(&outRead, &outWrite, &inherit, 0))
    return;
  // Only the child's ends stay inheritable; if the child also held inWrite, its standard input
  // would never reach end of file.
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  std::wstring line = Quoted(media::windows::Wide(BuildDir() + "/" + program + ".exe"));
  for (const std::string& arg : args) line += L" " + Quoted(media::windows::Wide(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  const bool started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &system_->process);
  // Closing the parent's copies of the child's ends lets the output stream reach end of file once
  // the child exits.
  CloseHandle(inRead);
  CloseHandle(outWrite);
  if (!started) {
    CloseHandle(inWrite);
    CloseHandle(outRead);
    return;
  }
  // The input fits the pipe's buffer; the program reads it line by line.
  DWORD written = 0;
  WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  CloseHandle(inWrite);
  // Stays null after any failure above, and ReadLine treats a null stream as the end of output.
  system_->out = _fdopen(_open_osfhandle(reinterpret_cast<intptr_t>(outRead), 0), "rb");
}

ChildProcess::~ChildProcess() {
  // A child that was never waited for is killed before its handles are closed.
  if (system_->process.hProcess && status_ < 0) Kill();
  if (system_->out) std::fclose(system_->out);
  if (system_->process.hProcess) CloseHandle(system_->process.hProcess);
  if (system_->process.hThread) CloseHandle(system_->process.hThread);
}

void ChildProcess::Kill() {
  TerminateProcess(system_->process.hProcess, kKilled);
  Wait();
}

int ChildProcess::Wait() {
  // The status is read once and then cached; when no process was started it stays -1.
  if (status_ >= 0 || !system_->process.hProcess) return status_;
  WaitForSingleObject(system_->process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(system_->process.hProcess, &code);
  status_ = static_cast<int>(code);
  return status_;
}

#else

struct ChildProcess::System {
  pid_t pid = -1;
  FILE* out = nullptr;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input)
    : system_(std::make_unique<System>()) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return;
  const std::string path = BuildDir() + "/" + program;
  std::vector<const char*> argv{path.c_str()};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  system_->pid = ::fork();
  if (system_->pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    // After dup2 the four pipe descriptors are spare; closing them keeps the child from holding
    // its own input's write end open.
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    ::execv(path.c_str(), const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // The input fits the pipe's buffer; the program reads it line by line.
  const ssize_t written = ::write(in[1], input.data(), input.size());
  (void)written;
  ::close(in[1]);
  system_->out = ::fdopen(out[0], "r");
}

ChildProcess::~ChildProcess() {
  if (system_->pid > 0 && status_ < 0) Kill();
  if (system_->out) std::fclose(system_->out);
}

void ChildProcess::Kill() {
  ::kill(system_->pid, SIGKILL);
  Wait();
}

int ChildProcess::Wait() {
  if (status_ >= 0 || system_->pid <= 0) return status_;
  int raw = 0;
  ::waitpid(system_->pid, &raw, 0);
  // A normal exit gives its exit code; death by a signal gives 128 plus the signal number, which
  // is 137 for SIGKILL.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return status_;
}

#endif

std::string ChildProcess::ReadLine() {
  // fgets keeps the line's newline and stops at 65535 characters, so a longer line arrives in
  // pieces; the end of output or a missing stream gives "".
  char buffer[65536];
  return system_->out && std::fgets(buffer, sizeof buffer, system_->out) ? buffer : "";
}

}  // namespace testing_support
