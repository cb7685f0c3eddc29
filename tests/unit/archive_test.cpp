// The pieces of a JVM download that need no server: the checksums, the sum a package writes, the
// zip reader, and a download from an address where nothing listens.
#include "base/sha256.h"
#include "base/zipfile.h"
#include "config/getparam.h"
#include "config/settings.h"
#include "exec/httpget.h"
#include "jvm/jvmdownload.h"
#include "testdir.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winhttp.h>
#include <zlib.h>

#include <algorithm>

namespace {

std::string sha256(const std::string& data, size_t piece) {
    Sha256 hash;
    char hex[Sha256HexSize];
    EXPECT_TRUE(hash.begin());
    for (size_t at = 0; at < data.size(); at += piece)
        EXPECT_TRUE(hash.update(data.data() + at, std::min(piece, data.size() - at)));
    EXPECT_TRUE(hash.finish(hex));
    return hex;
}

struct ZipEntry {
    std::string name, data;
    bool deflated = true;
    unsigned crcDelta = 0;  // added to the recorded CRC-32: a damaged entry
};

std::string le(unsigned long long value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += (char)(value >> (8 * i));
    return out;
}

// A zip archive as a vendor's tool writes it: local headers, data, central directory, end record;
// with zip64 its sizes and offsets are in the Zip64 forms. A name with a UTF-8 lead byte is marked
// UTF-8, any other is code page 437.
std::string makeZip(const std::vector<ZipEntry>& entries, bool zip64 = false) {
    const unsigned long long Max32 = 0xFFFFFFFF;
    std::string body, directory;
    for (const ZipEntry& e : entries) {
        std::string packed = e.data;
        if (e.deflated) {
            z_stream s = {};
            deflateInit2(&s, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            packed.resize(deflateBound(&s, e.data.size()));
            s.next_in = (Bytef*)e.data.data();
            s.avail_in = e.data.size();
            s.next_out = (Bytef*)&packed[0];
            s.avail_out = packed.size();
            deflate(&s, Z_FINISH);
            packed.resize(s.total_out);
            deflateEnd(&s);
        }
        unsigned long crc = crc32(0, (const Bytef*)e.data.data(), e.data.size()) + e.crcDelta;
        bool utf8 = false;
        for (char c : e.name) utf8 = utf8 || (unsigned char)c >= 0xC0;
        std::string head = le(20, 2) + le(utf8 ? 1 << 11 : 0, 2) + le(e.deflated ? 8 : 0, 2) +
                           le(0, 4) + le(crc, 4);
        std::string extra =
            le(1, 2) + le(24, 2) + le(e.data.size(), 8) + le(packed.size(), 8) + le(body.size(), 8);
        std::string local =
            head + le(packed.size(), 4) + le(e.data.size(), 4) + le(e.name.size(), 2) + le(0, 2);
        directory +=
            le(0x02014b50, 4) + le(20, 2) + head +
            (zip64 ? le(Max32, 4) + le(Max32, 4) : le(packed.size(), 4) + le(e.data.size(), 4)) +
            le(e.name.size(), 2) + le(zip64 ? extra.size() : 0, 2) + le(0, 10) +
            le(zip64 ? Max32 : body.size(), 4) + e.name + (zip64 ? extra : "");
        body += le(0x04034b50, 4) + local + e.name + packed;
    }
    std::string end64;
    if (zip64)
        end64 = le(0x06064b50, 4) + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 8) +
                le(entries.size(), 8) + le(entries.size(), 8) + le(directory.size(), 8) +
                le(body.size(), 8) + le(0x07064b50, 4) + le(0, 4) +
                le(body.size() + directory.size(), 8) + le(1, 4);
    return body + directory + end64 + le(0x06054b50, 4) + le(0, 4) +
           le(zip64 ? 0xFFFF : entries.size(), 2) + le(zip64 ? 0xFFFF : entries.size(), 2) +
           le(zip64 ? Max32 : directory.size(), 4) + le(zip64 ? Max32 : body.size(), 4) + le(0, 2);
}

struct Counter : Progress {
    void progress(ProgressStage stage, unsigned long long d, unsigned long long t) override {
        EXPECT_EQ(stage, ProgressExpand);
        EXPECT_GE(d, done);
        done = d;
        total = t;
    }
    unsigned long long done = 0, total = 0;
};

// Expands archive bytes into the scratch directory's "target".
bool expand(const std::string& zip, ZipResult& result, Progress* progress = nullptr) {
    writeFile("a.zip", zip);
    CreateDirectoryA("target", nullptr);
    HANDLE file = CreateFileA("a.zip", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool ok = expandZip(file, "target", progress, result);
    CloseHandle(file);
    return ok;
}

}  // namespace

// SHA-256 through CNG, and zlib's checksums, which are the launcher's own (base/zipsums.cpp): the
// CRC-32 in pieces that start anywhere, eight bytes a step and the rest one by one.
TEST(Checksums, KnownVectorsInAnyPiecesAndSumsAsPackagesWriteThem) {
    EXPECT_EQ(sha256("", 1), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string hex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(sha256("abc", 1), hex);
    std::string upper = hex;
    for (char& c : upper) c = (char)toupper((unsigned char)c);
    EXPECT_TRUE(Sha256::matches(hex.c_str(), (" " + upper + "\r\n").c_str()));
    EXPECT_FALSE(Sha256::matches(hex.c_str(), "ba7816bf"));
    EXPECT_FALSE(Sha256::matches(hex.c_str(), ""));
    EXPECT_EQ(crc32(0, (const Bytef*)"123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32(0, nullptr, 0), 0u);
    EXPECT_EQ(adler32(1, (const Bytef*)"Wikipedia", 9), 0x11E60398u);
    const std::string million(1000000, 'a');
    for (size_t piece : {1000000u, 4096u, 7u}) {
        EXPECT_EQ(sha256(million, piece),
                  "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
        uLong crc = crc32(0, nullptr, 0), adler = adler32(0, nullptr, 0);
        for (size_t at = 0; at < million.size(); at += piece) {
            uInt n = (uInt)std::min(piece, million.size() - at);
            crc = crc32(crc, (const Bytef*)million.data() + at, n);
            adler = adler32(adler, (const Bytef*)million.data() + at, n);
        }
        EXPECT_EQ(crc, 0xDC25BFBCu);
        EXPECT_EQ(adler, 0x15D870F9u);
    }
    const std::string good[] = {hex, upper, " " + hex + "\t\r\n", "sha256:" + hex,
                                "SHA256:" + upper, " Sha256: " + hex + " "};
    auto normalised = [](const char* written) {  // "-" and what is left when refused
        char out[Sha256HexSize] = "x";
        return normalisedSha256(written, out) ? std::string(out) : "-" + std::string(out);
    };
    for (const std::string& written : good) EXPECT_EQ(normalised(written.c_str()), hex) << written;
    const std::string bad[] = {"", "   ", hex.substr(1), hex + "0", hex.substr(1) + "g",
                               "sha256:", "sha-256:" + hex, "md5:" + hex, hex + " x",
                               "sha256 " + hex, hex.substr(0, 32) + " " + hex.substr(32)};
    for (const std::string& written : bad) EXPECT_EQ(normalised(written.c_str()), "-") << written;
    EXPECT_EQ(normalised(nullptr).substr(0, 1), "-");
}

TEST(JvmDownload, NothingListensThereAndNoLogHoldsThePassword) {
    // A sum in capitals after "sha256:" lets the request go out; a malformed one stops it
    // before any. Neither the reason, the trace nor errors.log holds the address's user and
    // password, and a refused connection is named by its WinHTTP error. Port 1 has no listener.
    ScratchDir dir;
    writeFile(TraceLog, "");
    makeDirs(dir.file("target"));
    const char* url = "http://me:secret@127.0.0.1:1/jdk.zip";
    const std::string shown = "http://127.0.0.1:1/jdk.zip", md5 = "md5:" + std::string(64, 'a');
    JvmDownload download;
    JvmDownloadResult result;
    EXPECT_FALSE(download.download(url, ("SHA256:" + std::string(64, 'A')).c_str(),
                                   dir.file("target").c_str(), nullptr, result));
    const std::string reason = result.reason;
    EXPECT_EQ(reason.rfind(shown + ": no answer: server cannot be reached, ", 0), 0u) << reason;
    EXPECT_NE(reason.find("ERROR_WINHTTP_CANNOT_CONNECT (12029)"), std::string::npos) << reason;
    EXPECT_FALSE(download.download(url, md5.c_str(), dir.file("target").c_str(), nullptr, result));
    EXPECT_EQ(std::string(result.reason),
              shown + ": \"" + md5 + "\" is no SHA-256 to check it against (64 hex digits)");
    // The control file's address as the parameter reader traces it.
    writeFile(ControlFile, std::string("jvmDownloadUrl= ") + url + " \n");
    ControlSettings settings;
    GetParameters(false).parseParameters(settings, ControlFile);
    EXPECT_STREQ(settings.jvmDownloadUrl, url);
    const std::string trace = logText(TraceLog), errors = readFile(ErrorsLog);
    for (const std::string& line : {"JVM download: " + shown + ": 0 bytes in ",
                                    "jvmDownloadUrl " + shown + "\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << trace;
    EXPECT_NE(errors.find("JVM download failed: " + shown + ": "), std::string::npos);
    EXPECT_EQ((trace + errors).find("secret"), std::string::npos) << trace << errors;
}

TEST(HttpGet, WinHttpErrorsByNameAndSignInWithTheUsersOwnCredentialsOnly) {
    const struct {  // the whole text, or its start when it ends in ": "
        unsigned long code;
        const char* text;
    } cases[] = {
        {WSAECONNREFUSED, "WSAECONNREFUSED (10061)"},
        {ERROR_ACCESS_DENIED, "WinHTTP error 5: "},  // the system's text follows
        {0x2FFFFFFF, "WinHTTP error 805306367"},     // nobody's: the number alone
    };
    for (const auto& c : cases) {
        char text[300];
        winHttpErrorText(c.code, text, sizeof text);
        std::string expected = c.text, got = text;
        if (expected.back() == ' ') EXPECT_GT(got.size(), expected.size()) << got;
        else EXPECT_EQ(got, expected);
        EXPECT_EQ(got.rfind(expected, 0), 0u) << got;
    }
    // The scheme offered by a proxy (407) or a server (401), as WinHttpQueryAuthSchemes gives
    // it: Negotiate, else NTLM, answered with the signed-in user's credentials (under Wine no
    // proxy or server of a domain can be had); a user name and password are never asked for.
    enum : unsigned long {
        Negotiate = WINHTTP_AUTH_SCHEME_NEGOTIATE, Ntlm = WINHTTP_AUTH_SCHEME_NTLM,
        Basic = WINHTTP_AUTH_SCHEME_BASIC, Digest = WINHTTP_AUTH_SCHEME_DIGEST
    };
    const struct { unsigned long offered; bool proxy; unsigned long answered; const char* why; }
        schemes[] = {
        {Negotiate | Ntlm, true, Negotiate, ""}, {Ntlm | Basic, false, Ntlm, ""},
        {Basic, true, 0,
         "the proxy asks for a user name and password (Basic), which the launcher does not send"},
        {Basic | Digest, false, 0,
         "the server asks for a user name and password (Basic, Digest), which the launcher does "
         "not send"},
        {WINHTTP_AUTH_SCHEME_PASSPORT, true, 0,
         "the proxy asks to sign in by a way the launcher does not answer (Passport)"},
        {0, false, 0, "the server asks to sign in by a way the launcher does not answer (none named)"},
    };
    for (const auto& c : schemes) {
        char why[200] = "";
        EXPECT_EQ(signInScheme(c.offered, c.proxy, why, sizeof why), c.answered) << c.offered;
        EXPECT_STREQ(why, c.why);
    }
}

TEST(ZipFile, ExpandsFoldersStoredAndDeflatedEntriesWithAnyName) {
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 31 / 7);
    for (bool zip64 : {false, true}) {
        ScratchDir dir;
        Counter counter;
        ZipResult result;
        ASSERT_TRUE(expand(makeZip({{"jdk-17/", ""},
                                    {"jdk-17/bin/java.exe", big},
                                    {"jdk-17/release", "JAVA_VERSION=\"17\"\n", false},
                                    {"jdk-17/lib/\xce\xb1\xce\xb2\xce\xb3.txt", "greek"},
                                    {"jdk-17/lib/\x81.txt", "437"},
                                    {"jdk-17/empty", "", false}},
                                   zip64),
                           result, &counter))
            << result.reason;
        EXPECT_EQ(result.entries, 6u);
        EXPECT_EQ(result.reason, std::string());
        EXPECT_EQ(readFile("target\\jdk-17\\bin\\java.exe"), big);
        EXPECT_EQ(readFile("target\\jdk-17\\release"), "JAVA_VERSION=\"17\"\n");
        EXPECT_EQ(readFile("target\\jdk-17\\empty"), "");
        for (const wchar_t* name :
             {L"target\\jdk-17\\lib\\\x3b1\x3b2\x3b3.txt", L"target\\jdk-17\\lib\\\xfc.txt"}) {
            HANDLE file = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            EXPECT_NE(file, INVALID_HANDLE_VALUE) << zip64;
            CloseHandle(file);
        }
        EXPECT_EQ(counter.done, big.size() + 26);
        EXPECT_EQ(counter.total, counter.done);
    }
}

TEST(ZipFile, RefusesBeforeWritingAnythingAndTakesBackADamagedEntry) {
    ScratchDir dir;
    auto with = [](const char* name) { return makeZip({{"jdk/a.exe", "x"}, {name, "x"}}); };
    const struct { std::string zip, reason; } cases[] = {
        {with("../evil.txt"), "entry \"../evil.txt\": a \"..\" segment"},
        {with("jdk/../../evil"), "entry \"jdk/../../evil\": a \"..\""},
        {with("jdk\\..\\..\\evil"), "a \"..\" segment"}, {with("jdk/. ./evil"), "a \"..\" segment"},
        {with("/evil.txt"), "entry \"/evil.txt\": an absolute name"},
        {with("C:evil.txt"), "entry \"C:evil.txt\": a drive letter"},
        {with("jdk/java.exe:stream"), "a drive letter or stream"},
        {with("jdk/Aux.txt"), "entry \"jdk/Aux.txt\": the name of a dev"},
        {with("jdk/com1/x"), "the name of a device"}, {"", "not a zip archive"},
        {with("x").substr(0, 60), "not a zip archive"},
    };
    for (const auto& c : cases) {
        ZipResult result;
        EXPECT_FALSE(expand(c.zip, result)) << c.reason;
        EXPECT_NE(std::string(result.reason).find(c.reason), std::string::npos) << result.reason;
        EXPECT_EQ(listing("target\\*"), std::vector<std::string>()) << c.reason;
        EXPECT_EQ(listing("*"), (std::vector<std::string>{"a.zip", "target\\"})) << c.reason;
    }
    writeFile("target\\before.txt", "kept");
    ZipResult result;
    EXPECT_FALSE(
        expand(makeZip({{"jdk/", ""}, {"jdk/a/one", "1"}, {"jdk/b/two", "22", false, 5}}), result));
    EXPECT_EQ(std::string(result.reason), "entry \"jdk/b/two\": CRC-32 does not match its data");
    EXPECT_EQ(listing("target\\*"), std::vector<std::string>{"before.txt"});
    // An entry never replaces a file that is there.
    EXPECT_FALSE(expand(makeZip({{"before.txt", "new"}}), result));
    EXPECT_EQ(std::string(result.reason), "entry \"before.txt\": the file exists already");
    EXPECT_EQ(readFile("target\\before.txt"), "kept");
}
