// Reads a Cabrillo file with the Cabrillo reader of the trustedqsl library
// (Debian ships the library without its headers, so its C interface is
// declared here) and prints each QSO as one tab-separated line:
// CALL, QSO_DATE, TIME_ON, BAND, FREQ, MODE.
//   tqsl_cabrillo FILE CONTEST CALLFIELD
// The contest is registered with the library's contest map first, with the
// QSO line field that holds the heard call (1 = the frequency).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

extern "C" {
typedef void* tQSL_Cabrillo;
struct tqsl_cabrilloField {
    char name[64 + 1];
    char value[40 + 1];
};
enum { CabrilloNoError = 0, CabrilloEof = 1, CabrilloEor = 6 };
enum { CabrilloHf = 1 };
int tqsl_init();
int tqsl_setCabrilloMapEntry(const char* contest, int field, int contestType);
int tqsl_beginCabrillo(tQSL_Cabrillo* cabp, const char* filename);
int tqsl_getCabrilloContest(tQSL_Cabrillo cab, char* buf, int bufsiz);
int tqsl_getCabrilloField(tQSL_Cabrillo cab, tqsl_cabrilloField* field, int* error);
int tqsl_getCabrilloLine(tQSL_Cabrillo cab, int* lineno);
const char* tqsl_getCabrilloRecordText(tQSL_Cabrillo cab);
int tqsl_endCabrillo(tQSL_Cabrillo* cabp);
const char* tqsl_getErrorString();
}

static int Fail(const char* what) {
    std::fprintf(stderr, "tqsl_cabrillo: %s: %s\n", what, tqsl_getErrorString());
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tqsl_cabrillo FILE CONTEST CALLFIELD\n");
        return 2;
    }
    if (tqsl_init()) return Fail("tqsl_init");
    if (tqsl_setCabrilloMapEntry(argv[2], std::atoi(argv[3]), CabrilloHf)) return Fail("map entry");
    tQSL_Cabrillo cab = nullptr;
    if (tqsl_beginCabrillo(&cab, argv[1])) return Fail("tqsl_beginCabrillo");
    char contest[64];
    if (tqsl_getCabrilloContest(cab, contest, sizeof contest)) return Fail("contest");
    std::printf("CONTEST\t%s\n", contest);
    std::map<std::string, std::string> record;
    for (;;) {
        tqsl_cabrilloField field;
        int status = CabrilloNoError;
        if (tqsl_getCabrilloField(cab, &field, &status)) {
            int line = 0;
            tqsl_getCabrilloLine(cab, &line);
            std::fprintf(stderr, "line %d: %s\n", line, tqsl_getCabrilloRecordText(cab));
            return Fail("tqsl_getCabrilloField");
        }
        if (status == CabrilloEof) break;
        if (status == CabrilloEor) {
            std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", record["CALL"].c_str(), record["QSO_DATE"].c_str(),
                        record["TIME_ON"].c_str(), record["BAND"].c_str(), record["FREQ"].c_str(),
                        record["MODE"].c_str());
            record.clear();
            continue;
        }
        record[field.name] = field.value;
    }
    tqsl_endCabrillo(&cab);
    return 0;
}
