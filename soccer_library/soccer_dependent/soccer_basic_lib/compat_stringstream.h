#pragma once

#include <istream>
#include <streambuf>
#include <string>

// Stream buffer that keeps what is written in one string and hands it back on reading.
// It has no buffer area, so every access goes through the virtual operations.
class compat_stringstreambuf : public std::basic_streambuf<char> {
public:
    compat_stringstreambuf() = default;

    virtual std::streamsize size() const { return static_cast<std::streamsize>(text.size()); }
    virtual std::string& str() { return text; }

protected:
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    int_type underflow() override;
    int_type uflow() override;
    int_type pbackfail(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int_type overflow(int_type ch) override;

private:
    std::string text;
};

// String stream over compat_stringstreambuf; the protocol layer composes its texts with it.
class compat_stringstream : public std::basic_iostream<char> {
public:
    compat_stringstream() : std::basic_iostream<char>(nullptr) { init(&buffer); }
    compat_stringstream(const compat_stringstream&) = delete;
    compat_stringstream& operator=(const compat_stringstream&) = delete;

    // What has been written and not yet read.
    virtual std::string str() { return buffer.str(); }

private:
    compat_stringstreambuf buffer;
};
