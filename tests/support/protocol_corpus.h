#pragma once

// Reader of the recorded server traffic in tests/data/protocol: one datagram a line, as
// "seconds client send|recv port bytes", the bytes with C escapes (\\ \n \0 \xHH).

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef SOCCER_PROTOCOL_DIR
#error "SOCCER_PROTOCOL_DIR must name the directory of the recorded traffic"
#endif

struct Recorded_Datagram {
    double seconds = 0;
    std::string client;  // the client's label, e.g. "A1"
    bool from_server = false;
    int port = 0;
    std::string bytes;  // unescaped, with the trailing NUL the server sends
    int line = 0;       // line number in the file, for failure messages

    // The text up to the first NUL, as the parsers read it.
    std::string text() const { return bytes.substr(0, bytes.find('\0')); }
};

inline std::string unescape_recorded(const std::string& escaped) {
    std::string out;
    for (std::string::size_type i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\' || i + 1 == escaped.size()) {
            out += c;
            continue;
        }
        const char e = escaped[++i];
        if (e == 'n') {
            out += '\n';
        } else if (e == '0') {
            out += '\0';
        } else if (e == '\\') {
            out += '\\';
        } else if (e == 'x' && i + 2 < escaped.size()) {
            out += static_cast<char>(std::strtol(escaped.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            throw std::runtime_error("bad escape in recorded traffic: " + escaped);
        }
    }
    return out;
}

inline std::vector<std::string> recorded_file_names() {
    return {"player_commands.txt",      "two_teams.txt",     "goalie_catch.txt",
            "reconnect_and_errors.txt", "init_requests.txt", "fullstate_and_game_end.txt"};
}

// Every datagram of one file, in order; comment lines are skipped.
inline std::vector<Recorded_Datagram> load_recorded_traffic(const std::string& file_name) {
    const std::string path = std::string(SOCCER_PROTOCOL_DIR) + "/" + file_name;
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<Recorded_Datagram> datagrams;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Recorded_Datagram d;
        std::string direction;
        fields >> d.seconds >> d.client >> direction >> d.port;
        if (!fields || (direction != "send" && direction != "recv")) {
            throw std::runtime_error("bad line " + std::to_string(number) + " in " + path);
        }
        d.from_server = direction == "recv";
        d.line = number;
        std::string rest;
        std::getline(fields, rest);
        d.bytes = unescape_recorded(rest.empty() ? rest : rest.substr(1));
        datagrams.push_back(d);
    }
    return datagrams;
}

// The text with its time, the second word, replaced.
inline std::string with_time(const std::string& text, long time) {
    const std::size_t start = text.find(' ') + 1;
    return text.substr(0, start) + std::to_string(time) + text.substr(text.find(' ', start));
}

// The first text of the real server to the recorded player that begins with prefix, with its
// time replaced when time is not negative.
inline std::string recorded_server_text(const std::string& prefix, long time = -1) {
    for (const Recorded_Datagram& d : load_recorded_traffic("player_commands.txt")) {
        const std::string text = d.text();
        if (d.from_server && d.client == "A1" && text.rfind(prefix, 0) == 0) {
            return time < 0 ? text : with_time(text, time);
        }
    }
    throw std::runtime_error("no recorded " + prefix);
}
