// Downloads against local HTTP and FTP servers: complete transfers, refusals, dropped
// connections, line-limited text, addresses that are refused, and what is left on disk each time.
// The FTP server refuses passive mode and sends text files only in ASCII mode and other files only
// in binary mode, so every FTP transfer that succeeds here was active and of the right type.
#include "Download.h"
#include "DownloadTestServers.h"
#include "DownloadTransfer.h"
#include "MessageRecorder.h"
#include "TestEnvironment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const auto* const kServersEnvironment = ::testing::AddGlobalTestEnvironment(new DownloadServersEnvironment);

// 100000 bytes of every value, in an order that no off-by-one block copy preserves.
std::string BinaryContent(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 2463534242u;
    for (char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<char>(x & 0xFF);
    }
    return bytes;
}

// Element-file-like lines with the server's CR LF line ends.
std::string CrLfLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// The same lines as they must stand in the file: LF ends, no CR.
std::string LfLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name in the folder: a failed download leaves neither the target nor a partial file.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        folder = MakeScratchFolder("download" + std::to_string(++serial));
        target = folder + "/target.dat";
    }

    static void ServeFixtures(CDownloadTestServers& servers) {
        servers.Serve("good.bin", BinaryContent(100000));
        servers.Serve("drop.bin", BinaryContent(300000));
        servers.Serve("lines.txt", CrLfLines(3000));
        servers.Serve("unterminated.txt", "first\r\nsecond\r\nlast without end");
    }

    std::string folder, target;
    CMessageRecorder messages;
};

enum class Proto { Http, Ftp };

std::string Address(const CDownloadTestServers& s, Proto p, const std::string& path) {
    return p == Proto::Http ? s.Http(path) : s.Ftp(path);
}

class DownloadProtoTest : public DownloadTest, public ::testing::WithParamInterface<Proto> {};

INSTANTIATE_TEST_SUITE_P(HttpAndFtp, DownloadProtoTest, ::testing::Values(Proto::Http, Proto::Ftp),
                         [](const auto& info) { return info.param == Proto::Http ? "Http" : "Ftp"; });

}  // namespace

TEST_P(DownloadProtoTest, GoodBinaryTransferArrivesWholeInBlocks) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    std::vector<uint64_t> reports;
    DownloadProgress progress;
    progress.block = [&](uint64_t bytes) { reports.push_back(bytes); };
    DownloadOptions options;
    options.blockSize = 4096;
    const DownloadOutcome outcome =
        TransferURL(Address(servers, GetParam(), "/good.bin"), target, options, progress);

    ASSERT_EQ(outcome.status, DownloadStatus::Done) << outcome.error;
    EXPECT_EQ(ReadFile(target), BinaryContent(100000));
    EXPECT_EQ(outcome.bytes, 100000u);
    // 24 whole blocks of 4096 bytes, then the last 1696.
    ASSERT_EQ(reports.size(), 25u);
    for (size_t i = 0; i + 1 < reports.size(); ++i)
        EXPECT_EQ(reports[i], (i + 1) * 4096u);
    EXPECT_EQ(reports.back(), 100000u);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"target.dat"});
}

TEST_P(DownloadProtoTest, CompleteDownloadReplacesAnOlderFile) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    std::ofstream(target) << "the old catalogue";
    EXPECT_TRUE(DownloadFile(Address(servers, GetParam(), "/good.bin"), target, false, 4096));
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(ReadFile(target), BinaryContent(100000));
}

TEST_P(DownloadProtoTest, MissingFileFailsAndLeavesTheOldFile) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    std::ofstream(target) << "the old catalogue";
    EXPECT_FALSE(DownloadFile(Address(servers, GetParam(), "/no-such-file.bin"), target, false, 4096));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    if (GetParam() == Proto::Http) {
        EXPECT_NE(messages.Texts()[0].find("(HTTP status 404)"), std::string::npos) << messages.Texts()[0];
    }
    EXPECT_EQ(ReadFile(target), "the old catalogue");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"target.dat"});
}

TEST_P(DownloadProtoTest, DroppedConnectionFailsAndLeavesNoFile) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    EXPECT_FALSE(DownloadFile(Address(servers, GetParam(), "/drop.bin"), target, false, 4096));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(messages.Texts()[0].empty());
    EXPECT_TRUE(FolderNames(folder).empty());
}

TEST_P(DownloadProtoTest, LineLimitedTextTransferStopsAtTheLimit) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    int lines = -1;
    EXPECT_TRUE(DownloadTextFile(Address(servers, GetParam(), "/lines.txt"), target, lines, 50, false, 10));
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(lines, 50);
    EXPECT_EQ(ReadFile(target), LfLines(50));
}

TEST_P(DownloadProtoTest, TextTransferOfAllLinesEndsEveryLine) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    int lines = -1;
    EXPECT_TRUE(DownloadTextFile(Address(servers, GetParam(), "/lines.txt"), target, lines, -1, false, 10));
    EXPECT_EQ(lines, 3000);
    EXPECT_EQ(ReadFile(target), LfLines(3000));

    // A last line without its line end is still a line, and gets one.
    EXPECT_TRUE(
        DownloadTextFile(Address(servers, GetParam(), "/unterminated.txt"), target, lines, -1, false, 10));
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(ReadFile(target), "first\nsecond\nlast without end\n");
}

TEST_F(DownloadTest, HttpErrorWithoutBodyAndRedirectsToOtherServicesFail) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    EXPECT_FALSE(DownloadFile(servers.Http("/empty404"), target, false, 4096));
    // A redirect is followed to http, https or ftp only: never to a local file.
    EXPECT_FALSE(DownloadFile(servers.Http("/redirect-file"), target, false, 4096));
    EXPECT_EQ(messages.Count(), 2u);
    EXPECT_TRUE(FolderNames(folder).empty());

    EXPECT_TRUE(DownloadFile(servers.Http("/redirect"), target, false, 4096));
    EXPECT_EQ(ReadFile(target), BinaryContent(100000));
}

TEST_F(DownloadTest, HttpsIsAcceptedAndGoesToTheServer) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    // The local server speaks plain HTTP, so the TLS handshake fails: the address itself was taken.
    std::string https = servers.Http("/good.bin");
    https.replace(0, 4, "https");
    bool connected = false;
    DownloadProgress progress;
    progress.connecting = [&] { connected = true; };
    const DownloadOutcome outcome = TransferURL(https, target, {}, progress);
    EXPECT_TRUE(connected);
    EXPECT_EQ(outcome.status, DownloadStatus::Failed);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_TRUE(FolderNames(folder).empty());
}

TEST_F(DownloadTest, FtpServerThatRefusesTheLoginShowsTheLibraryText) {
    DOWNLOAD_SERVERS(servers);
    ServeFixtures(servers);
    int lines = 0;
    EXPECT_FALSE(DownloadTextFile(servers.FtpLogin("/lines.txt"), target, lines, -1, false, 10));
    ASSERT_EQ(messages.Count(), 1u);
    // libcurl's own text for a 530 answer to the anonymous login.
    EXPECT_NE(messages.Texts()[0].find("530"), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(FolderNames(folder).empty());
}

TEST_F(DownloadTest, AddressesThatCannotBeUsedAreRefusedBeforeAnyConnection) {
    struct Case {
        const char* url;
        const char* message;
    };
    const Case cases[] = {
        {"file:///etc/hostname", "Only \"http\" and \"ftp\" download protocols\nare currently supported."},
        {"gopher://127.0.0.1/x", "Only \"http\" and \"ftp\" download protocols\nare currently supported."},
        {"no address at all", "Unable to understand the download address\n\"no address at all\""},
        {"http://127.0.0.1:99999/x",
         "Unable to understand the download address\n\"http://127.0.0.1:99999/x\""},
    };
    for (const Case& c : cases) {
        messages.Clear();
        bool connected = false;
        DownloadProgress progress;
        progress.connecting = [&] { connected = true; };
        EXPECT_NE(TransferURL(c.url, target, {}, progress).status, DownloadStatus::Done) << c.url;
        EXPECT_FALSE(connected) << c.url;
        EXPECT_FALSE(DownloadFile(c.url, target, false, 4096)) << c.url;
        ASSERT_EQ(messages.Count(), 1u) << c.url;
        EXPECT_EQ(messages.Texts()[0], c.message);
        EXPECT_TRUE(FolderNames(folder).empty()) << c.url;
    }
}

// A port on this machine that nothing listens on: one the system gave out and took back.
int ClosedLocalPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

// A server that cannot be reached (a name that does not resolve, a port nobody listens on) is
// said to be so in words, naming it, before the transfer library's own text; nothing is left.
TEST_F(DownloadTest, AServerThatCannotBeReachedIsSaidSoInWords) {
    const int port = ClosedLocalPort();
    ASSERT_GT(port, 0);
    struct Case {
        std::string url;
        std::string server;
    };
    const Case cases[] = {
        {"http://nowhere.invalid/comets.txt", "nowhere.invalid"},
        {"ftp://nowhere.invalid/pub/comets.txt", "nowhere.invalid"},
        {"http://127.0.0.1:" + std::to_string(port) + "/comets.txt", "127.0.0.1:" + std::to_string(port)},
        {"ftp://anonymous@127.0.0.1:" + std::to_string(port) + "/comets.txt",
         "127.0.0.1:" + std::to_string(port)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        messages.Clear();
        int lines = 7;
        EXPECT_FALSE(DownloadTextFile(c.url, target, lines, -1, false, 10));
        EXPECT_EQ(lines, 0);
        ASSERT_EQ(messages.Count(), 1u);
        const std::string words = "Unable to reach the server \"" + c.server +
                                  "\".\nPlease check that this computer is connected to the internet\nand "
                                  "that the download address is right.\n\n";
        const std::string text = messages.Texts()[0];
        EXPECT_EQ(text.substr(0, words.size()), words) << text;
        // The library's own words follow.
        EXPECT_GT(text.size(), words.size()) << text;
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
        EXPECT_TRUE(FolderNames(folder).empty());
    }
}

TEST_F(DownloadTest, TargetThatCannotBeCreatedIsReported) {
    const std::string missing = folder + "/no-such-folder/file.dat";
    EXPECT_FALSE(DownloadFile("http://127.0.0.1:1/x", missing, false, 4096));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to create the file\n\"" + missing + "\"");
}

TEST(DownloadURLTest, AddressesSplitIntoServiceServerObjectAndPort) {
    struct Case {
        const char* url;
        bool ok;
        const char* service;
        const char* server;
        const char* object;
        int port;
        bool supported;
    };
    const Case cases[] = {
        {"http://example.org/dir/file.txt", true, "http", "example.org", "/dir/file.txt", 0, true},
        {"HTTPS://Example.org:8443/a?b=c", true, "https", "Example.org", "/a?b=c", 8443, true},
        {"ftp://anonymous:guest@ftp.example.org/pub/x", true, "ftp", "anonymous@ftp.example.org", "/pub/x", 0,
         true},
        {"ftp://127.0.0.1:2121", true, "ftp", "127.0.0.1", "/", 2121, true},
        {"http://[::1]:8080/x", true, "http", "[::1]", "/x", 8080, true},
        {"file:///etc/hostname", true, "file", "", "/etc/hostname", 0, false},
        {"mailto:someone@example.org", false, "", "", "", 0, false},
        {"http:///no-server", false, "", "", "", 0, false},
        {"http://host:0/", false, "", "", "", 0, false},
        {"http://host:port/", false, "", "", "", 0, false},
        {"://host/", false, "", "", "", 0, false},
        {"", false, "", "", "", 0, false},
    };
    for (const Case& c : cases) {
        DownloadURL parts;
        ASSERT_EQ(ParseDownloadURL(c.url, parts), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(parts.service, c.service) << c.url;
        EXPECT_EQ(parts.server, c.server) << c.url;
        EXPECT_EQ(parts.object, c.object) << c.url;
        EXPECT_EQ(parts.port, c.port) << c.url;
        EXPECT_EQ(IsDownloadServiceSupported(parts.service), c.supported) << c.url;
    }
}
