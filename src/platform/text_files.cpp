// Text files with DOS line ends: read from a whole-file image, written
// whole through DosReplaceFile.
#include "platform/dos.h"

namespace {

// The parsing works on an in-memory copy of the file, with a single position in the TextReader
// that the field, line and number readers only move forward. OpenTextFile fixes where the text
// ends, so the readers need no other test than position against size. Text that is no number ends
// the run with error 106, naming the operation and the file.
[[noreturn]] void NotANumber(const TextReader& reader) {
    RunError(106, std::string(reader.operation) + " (" + reader.name + ")");
}

} // namespace

TextReader OpenTextFile(const std::string& name, const char* operation) {
    TextReader reader;
    reader.data = DosReadFile(name, operation);
    reader.name = name;
    reader.operation = operation;
    // The first 0x1A byte is the DOS end-of-file mark; it and whatever follows are cut off.
    const std::size_t eof = reader.data.find('\x1A');
    if (eof != std::string::npos) reader.data.resize(eof);
    return reader;
}

bool TextEof(const TextReader& reader) { return reader.pos >= reader.data.size(); }

// Stops in front of a line end without taking it, so further calls return empty fields until
// SkipTextLine moves on.
std::string ReadTextField(TextReader& reader, std::size_t width) {
    std::string field;
    while (field.size() < width && reader.pos < reader.data.size()) {
        const char c = reader.data[reader.pos];
        if (c == '\r' || c == '\n') break;
        field.push_back(c);
        ++reader.pos;
    }
    return field;
}

void SkipTextLine(TextReader& reader) {
    while (reader.pos < reader.data.size()) {
        const char c = reader.data[reader.pos++];
        if (c == '\r') {
            // CR LF counts as one line end, and a lone CR or LF ends a line too.
            if (reader.pos < reader.data.size() && reader.data[reader.pos] == '\n') ++reader.pos;
            return;
        }
        if (c == '\n') return;
    }
}

// Characters beyond `width` are skipped with the rest of the line.
std::string ReadTextLine(TextReader& reader, std::size_t width) {
    std::string field = ReadTextField(reader, width);
    SkipTextLine(reader);
    return field;
}

long ReadTextNumber(TextReader& reader) {
    // Line ends count as blanks here, so the number may stand on a later line.
    while (reader.pos < reader.data.size() && static_cast<unsigned char>(reader.data[reader.pos]) <= 32)
        ++reader.pos;
    std::string run;
    while (reader.pos < reader.data.size() && static_cast<unsigned char>(reader.data[reader.pos]) > 32 &&
           run.size() < 32)
        run.push_back(reader.data[reader.pos++]);
    // Nothing but blanks up to the end of the text reads as 0, not as an error.
    if (run.empty()) return 0;
    std::size_t i = 0;
    bool negative = false;
    if (run[0] == '+' || run[0] == '-') {
        negative = run[0] == '-';
        i = 1;
    }
    if (i == run.size()) NotANumber(reader);
    long long value = 0;
    for (; i < run.size(); ++i) {
        if (run[i] < '0' || run[i] > '9') NotANumber(reader);
        value = value * 10 + (run[i] - '0');
        // Tested at every digit, so `value` cannot overflow. 2147483648 passes here because
        // -2147483648 is valid; without the minus sign it is refused after the loop.
        if (value > 2147483648LL) NotANumber(reader);
    }
    value = negative ? -value : value;
    if (value > 2147483647LL) NotANumber(reader);
    return static_cast<long>(value);
}

void TextWriteLn(TextWriter& writer, std::string_view text) {
    writer.data.append(text);
    writer.data.append("\r\n");
}

std::string DosReadFile(const std::string& name, const char* operation) {
    std::string data;
    DosReadFileInto(name, nullptr, 0, data, operation);
    return data;
}
