// A terminal for the tests: the real vela-host in a tmux pane (100 by 30 unless asked
// otherwise) on a tmux server of this test program's own, keys sent as a person types them,
// the screen read back with its attributes. Only the session started here is ever killed.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tryit_test {

// Single quotes for the shell.
inline std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What a shell command printed.
inline std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// A line without its escape sequences.
inline std::string Unstyled(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
            i += 2;
            while (i < line.size() && !(line[i] >= 0x40 && line[i] <= 0x7E)) i++;
            continue;
        }
        out += line[i];
    }
    return out;
}

// The screen as tmux shows it: each line as text, and as tmux writes it with the
// attributes' escape sequences.
struct Screen {
    std::vector<std::string> text;
    std::vector<std::string> styled;

    // The first line that holds reverse video, or -1.
    int highlighted() const {
        for (size_t i = 0; i < styled.size(); i++) {
            if (styled[i].find("\x1b[7m") != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    bool contains(const std::string& needle) const {
        for (const std::string& line : text) {
            if (line.find(needle) != std::string::npos) return true;
        }
        return false;
    }
    std::string line(int i) const { return i >= 0 && i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : ""; }
    std::string dump() const {
        std::string out;
        for (const std::string& line : text) out += line + "\n";
        return out;
    }
};

class TmuxPane {
public:
    // The pane's size, and whether its shell stays after the program ended (so that the
    // screen can still be read) or ends as soon as it wrote the status.
    struct Options {
        int columns = 100, lines = 30;
        bool keepPane = true;
    };

    // Runs `command` (a shell command line) in `directory` with a UTF-8 locale, on a
    // terminal of 100 columns by 30 lines unless `options` say otherwise. The pane's shell
    // waits for the program and writes its exit status to a file: tmux itself sometimes
    // misses the end of a pane's process under load (it stays a zombie, the pane never
    // dead), so the status comes from the shell that reaped it.
    TmuxPane(const std::string& command, const std::string& directory) : TmuxPane(command, directory, Options{}) {}
    TmuxPane(const std::string& command, const std::string& directory, Options options) {
        static std::atomic<int> sessions{0};
        socket_ = "vela-tests-" + std::to_string(getpid());
        name_ = "vela-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
        statusFile_ = "/tmp/" + name_ + ".status";
        std::remove(statusFile_.c_str());
        std::string run = "cd " + Quoted(directory) + " && LANG=C.UTF-8 LC_ALL= " + command + "; echo $? > " +
                          Quoted(statusFile_ + ".part") + " && mv " + Quoted(statusFile_ + ".part") + " " +
                          Quoted(statusFile_) + (options.keepPane ? "; sleep 600" : "");
        started_ = Run(tmux("new-session -d -s " + name_ + " -x " + std::to_string(options.columns) + " -y " +
                            std::to_string(options.lines) + " " + Quoted(run)));
    }
    ~TmuxPane() {
        if (started_) Run(tmux("kill-session -t " + name_));
        std::remove(statusFile_.c_str());
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    bool started() const { return started_; }
    // Ends the session now, as closing its terminal does: the pane's terminal goes away.
    bool kill() {
        if (!started_) return false;
        started_ = false;
        return Run(tmux("kill-session -t " + name_));
    }

    bool type(const std::string& utf8) const { return Run(tmux("send-keys -t " + name_ + " -l " + Quoted(utf8))); }
    bool press(const std::string& keyName) const { return Run(tmux("send-keys -t " + name_ + " " + keyName)); }

    Screen screen() const {
        Screen s;
        std::istringstream styled(Output(tmux("capture-pane -p -e -t " + name_)));
        for (std::string line; std::getline(styled, line);) {
            s.styled.push_back(line);
            s.text.push_back(Unstyled(line));
        }
        return s;
    }

    // Reads the screen until `ready` holds for it or a generous deadline passes; gives
    // whether it held, and the last screen read.
    bool waitFor(const std::function<bool(const Screen&)>& ready, Screen& last) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            last = screen();
            if (ready(last)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Whether the program ended, and then its exit status (a signal counts as 128 plus
    // its number, as the shell gives it).
    bool exited(int& status) const {
        FILE* file = std::fopen(statusFile_.c_str(), "r");
        if (file == nullptr) return false;
        bool read = std::fscanf(file, "%d", &status) == 1;
        std::fclose(file);
        return read;
    }
    bool waitForExit(int& status) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!exited(status)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    std::string tmux(const std::string& arguments) const { return "tmux -u -L " + socket_ + " " + arguments; }
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }
    std::string socket_, name_, statusFile_;
    bool started_ = false;
};

}  // namespace tryit_test
