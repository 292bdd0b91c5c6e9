#include "MdbOldDatabase.h"

#include <mdbtools.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// A child that has not finished reading one table in this time is taken to be stuck on a damaged
// file.
constexpr auto kReadLimit = std::chrono::minutes(5);
// A child that grows by more than this beyond the program's own size (which it starts with) is
// taken to be lost in a damaged file: libmdb follows some broken chains (a property of the
// catalogue with a wrong length, for one) without end, taking memory as it goes. A real log's
// largest table needs a small part of it.
constexpr long long kChildMemoryLimit = 1LL << 30;
long long childMemoryLimit = kChildMemoryLimit;
// How often the memory of a reading child is looked at.
constexpr auto kMemoryCheckInterval = std::chrono::milliseconds(50);
// The most a table may hand over: bytes through the pipe, and values (rows times columns), each of
// which costs the program a variant of its own. A log of 100,000 observations needs a few million
// values and some tens of megabytes.
constexpr size_t kMaxTransferBytes = size_t{256} << 20;
constexpr uint64_t kMaxValues = uint64_t{8} << 20;
// The databases hold at most this many columns in a table; a definition claiming more is damaged.
constexpr unsigned kMaxColumns = 255;

// ---- What the child sends: a status byte, then the table or the reason ----
//   u8 status (1 table follows, 0 reason follows)
//   reason: text
//   table: text name; u32 column count; per column text name, u8 kind; u32 row count;
//          per row and column u8 tag (0 Null, 1 int64, 2 double, 3 text) and the value
// Texts are u32 length and bytes; numbers are in the machine's own byte order (same process image).

class CSink {
public:
    void U8(uint8_t v) { m_Bytes.push_back(v); }
    void U32(uint32_t v) { Raw(&v, sizeof v); }
    void I64(int64_t v) { Raw(&v, sizeof v); }
    void F64(double v) { Raw(&v, sizeof v); }
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    // Writes v over the four bytes at offset at, written before.
    void Patch32(size_t at, uint32_t v) { std::memcpy(m_Bytes.data() + at, &v, sizeof v); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        m_Bytes.insert(m_Bytes.end(), b, b + n);
    }
    std::vector<uint8_t> m_Bytes;
};

class CSource {
public:
    explicit CSource(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}
    bool U8(uint8_t& v) { return Raw(&v, sizeof v); }
    bool U32(uint32_t& v) { return Raw(&v, sizeof v); }
    bool I64(int64_t& v) { return Raw(&v, sizeof v); }
    bool F64(double& v) { return Raw(&v, sizeof v); }
    bool Text(std::string& s) {
        uint32_t n = 0;
        if (!U32(n) || n > m_Bytes.size() - m_Pos) return false;
        s.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Pos), n);
        m_Pos += n;
        return true;
    }
    size_t Remaining() const { return m_Bytes.size() - m_Pos; }

private:
    bool Raw(void* p, size_t n) {
        if (n > m_Bytes.size() - m_Pos) return false;
        std::memcpy(p, m_Bytes.data() + m_Pos, n);
        m_Pos += n;
        return true;
    }
    const std::vector<uint8_t>& m_Bytes;
    size_t m_Pos = 0;
};

bool EqualNoCase(const char* a, std::string_view b) {
    const size_t n = std::strlen(a);
    if (n != b.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

OldColumnKind KindOf(int type) {
    switch (type) {
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
            return OldColumnKind::Integer;
        case MDB_FLOAT:
        case MDB_DOUBLE:
            return OldColumnKind::Real;
        case MDB_TEXT:
        case MDB_MEMO:
            return OldColumnKind::Text;
        case MDB_DATETIME:
            return OldColumnKind::Date;
        default:
            return OldColumnKind::Other;
    }
}

// The size a stored fixed value of that type has; 0 for types read otherwise.
int FixedSize(int type) {
    switch (type) {
        case MDB_BYTE:
            return 1;
        case MDB_INT:
            return 2;
        case MDB_LONGINT:
        case MDB_FLOAT:
            return 4;
        case MDB_DOUBLE:
        case MDB_DATETIME:
            return 8;
        default:
            return 0;
    }
}

uint32_t Le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A memo's row keeps a 12-byte header: a 32-bit word with the stored length in its low 30 bits
// and where the text lies in its top two (0x80000000: in the row, after the header; 0x40000000:
// in one long-value row; neither: in a chain of long-value rows, each starting with the row
// pointer of the next, 0 on the last), then the row pointer (page << 8 | row) of the first
// long-value row.
constexpr uint32_t kMemoInRow = 0x80000000u;
constexpr uint32_t kMemoOneRow = 0x40000000u;
constexpr uint32_t kMemoLengthBits = 0x3FFFFFFFu;

// The bytes of stored text that the places the memo's header names hold, counted as libmdb
// gathers them; -1 when a long-value row of the chain cannot be found or the chain comes round
// to a row it passed. A chain with a page of zeros in it ends there: libmdb takes that page for
// one long row of zeros and the chain for complete, and gives the text cut where the page was
// lost, warning only on stderr.
long long StoredTextFound(MdbHandle* mdb, const MdbColumn* column) {
    const unsigned char* header = mdb->pg_buf + column->cur_value_start;
    const uint32_t word = Le32(header);
    if (word & kMemoInRow) return column->cur_value_len - MDB_MEMO_OVERHEAD;
    // The long-value row's length, and the pointer it starts with when it is part of a chain.
    auto findRow = [mdb](uint32_t pointer, uint32_t* next) -> long long {
        void* page = nullptr;
        int start = 0;
        size_t length = 0;
        if (mdb_find_pg_row(mdb, static_cast<int>(pointer), &page, &start, &length) != 0) return -1;
        if (next) {
            if (length < 4) return -1;
            *next = Le32(static_cast<const unsigned char*>(page) + start);
        }
        return static_cast<long long>(length);
    };
    uint32_t pointer = Le32(header + 4);
    if (word & kMemoOneRow) return findRow(pointer, nullptr);
    if (word & 0xFF000000u) return 0;  // flags libmdb does not know: it gives no text
    const long long stored = word & kMemoLengthBits;
    long long found = 0;
    std::unordered_set<uint32_t> passed;
    do {
        if (!passed.insert(pointer).second) return -1;
        uint32_t next = 0;
        const long long length = findRow(pointer, &next);
        if (length < 0) return -1;
        found += length - 4;
        if (found > stored) return found;  // libmdb drops the part that overflows
        pointer = next;
    } while (pointer != 0);
    return found;
}

// What became of a memo on its way through libmdb.
enum class MemoArrival { Whole, PartLost, TooLong };

// libmdb gives whatever it finds where the header points: an empty text when the long-value rows
// cannot be found, a text cut where a page of the chain was lost, and a text cut to the bind size
// (its terminator included, so a text that fills it may have been cut). A memo arrived whole when
// the places its header names hold exactly the length the header stores.
MemoArrival HowMemoArrived(MdbHandle* mdb, const MdbColumn* column, size_t textLength) {
    if (textLength + 1 >= CMdbOldDatabase::kMaxMemoBytes) return MemoArrival::TooLong;
    const int start = column->cur_value_start;
    if (column->cur_value_len < MDB_MEMO_OVERHEAD || start < 0 ||
        start + MDB_MEMO_OVERHEAD > mdb->fmt->pg_size)
        return MemoArrival::PartLost;
    const uint32_t stored = Le32(mdb->pg_buf + start) & kMemoLengthBits;
    if (stored > 0 && textLength == 0) return MemoArrival::PartLost;
    return StoredTextFound(mdb, column) == stored ? MemoArrival::Whole : MemoArrival::PartLost;
}

struct MdbHandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbHandleCloser>;

MdbPtr OpenMdb(const std::string& path, std::string& reason) {
    MdbPtr mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) {
        reason = "The file is not a database that can be read.";
        return nullptr;
    }
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        reason = "The list of tables in the file cannot be read.";
        return nullptr;
    }
    return mdb;
}

// In the child: opens the file and checks its catalogue.
void ChildOpen(const std::string& path, CSink& out) {
    std::string reason;
    if (!OpenMdb(path, reason)) {
        out.U8(0);
        out.Text(reason);
        return;
    }
    out.U8(1);
}

// In the child: reads one table whole into out.
void ChildReadTable(const std::string& path, const std::string& name, CSink& out) {
    auto fail = [&out](const std::string& why) {
        out = CSink();
        out.U8(0);
        out.Text(why);
    };
    std::string reason;
    MdbPtr mdb = OpenMdb(path, reason);
    if (!mdb) return fail(reason);
    mdb_set_bind_size(mdb.get(), CMdbOldDatabase::kMaxMemoBytes);

    MdbCatalogEntry* entry = nullptr;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* candidate = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (candidate->object_type == MDB_TABLE && EqualNoCase(candidate->object_name, name)) {
            entry = candidate;
            break;
        }
    }
    if (!entry) return fail("The table does not exist.");
    MdbTableDef* table = mdb_read_table(entry);
    if (!table) return fail("The table's definition cannot be read.");
    struct TableFree {
        MdbTableDef* t;
        ~TableFree() { mdb_free_tabledef(t); }
    } tableFree{table};
    if (table->num_cols > kMaxColumns || !mdb_read_columns(table) || table->columns->len != table->num_cols)
        return fail("The table's columns cannot be read.");

    const unsigned columnCount = table->num_cols;
    // Left uncommitted: libmdb writes only what a value holds and its terminator.
    std::vector<std::unique_ptr<char[]>> buffers(columnCount);
    std::vector<int> lengths(columnCount, 0);
    std::vector<MdbColumn*> columns(columnCount);
    out.U8(1);
    out.Text(table->name);
    out.U32(columnCount);
    for (unsigned c = 0; c < columnCount; ++c) {
        columns[c] = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        out.Text(columns[c]->name);
        out.U8(static_cast<uint8_t>(KindOf(columns[c]->col_type)));
        if (KindOf(columns[c]->col_type) == OldColumnKind::Text) {
            // The bind size bounds what libmdb copies, its terminator included.
            buffers[c].reset(new char[CMdbOldDatabase::kMaxMemoBytes + 1]);
            buffers[c][0] = '\0';
            mdb_bind_column(table, static_cast<int>(c + 1), buffers[c].get(), &lengths[c]);
        }
    }

    // The rows follow their count, which is known at the end.
    CSink& rows = out;
    const size_t countAt = out.Bytes().size();
    out.U32(0);
    uint32_t count = 0;
    mdb_rewind_table(table);
    const std::string tooLarge = "The table is too large to be read.";
    while (mdb_fetch_row(table)) {
        ++count;
        if (uint64_t{count} * std::max(columnCount, 1u) > kMaxValues ||
            rows.Bytes().size() > kMaxTransferBytes)
            return fail(tooLarge);
        for (unsigned c = 0; c < columnCount; ++c) {
            const MdbColumn* column = columns[c];
            const OldColumnKind kind = KindOf(column->col_type);
            if (kind == OldColumnKind::Other || column->cur_value_len == 0) {
                rows.U8(0);  // Null (or an empty text)
                continue;
            }
            if (kind == OldColumnKind::Text) {
                const char* text = buffers[c].get();
                const size_t length = strnlen(text, CMdbOldDatabase::kMaxMemoBytes + 1);
                if (column->col_type == MDB_MEMO) {
                    const MemoArrival arrival = HowMemoArrived(mdb.get(), column, length);
                    const std::string where = "Row " + std::to_string(count) + " cannot be decoded: ";
                    const std::string name = column->name;
                    if (arrival == MemoArrival::PartLost)
                        return fail(where + "part of the text in its column \"" + name + "\" is lost.");
                    if (arrival == MemoArrival::TooLong)
                        return fail(where + "the text in its column \"" + name +
                                    "\" is too long to be read.");
                }
                rows.U8(3);
                rows.Text(std::string(text, length));
                continue;
            }
            // Fixed values are taken from the row's bytes on the current data page.
            const int size = FixedSize(column->col_type);
            const int start = column->cur_value_start;
            if (column->cur_value_len != size || start < 0 || start + size > mdb->fmt->pg_size)
                return fail("Row " + std::to_string(count) + " cannot be decoded.");
            const unsigned char* p = mdb->pg_buf + start;
            switch (column->col_type) {
                case MDB_BYTE:
                    rows.U8(1);
                    rows.I64(p[0]);
                    break;
                case MDB_INT: {
                    int16_t v;
                    std::memcpy(&v, p, sizeof v);
                    rows.U8(1);
                    rows.I64(v);
                    break;
                }
                case MDB_LONGINT: {
                    int32_t v;
                    std::memcpy(&v, p, sizeof v);
                    rows.U8(1);
                    rows.I64(v);
                    break;
                }
                case MDB_FLOAT: {
                    float v;
                    std::memcpy(&v, p, sizeof v);
                    rows.U8(2);
                    rows.F64(v);
                    break;
                }
                default: {  // Double, Date/Time
                    double v;
                    std::memcpy(&v, p, sizeof v);
                    rows.U8(2);
                    rows.F64(v);
                    break;
                }
            }
        }
    }
    if (count != table->num_rows)
        return fail("The table holds " + std::to_string(table->num_rows) + " rows, but " +
                    std::to_string(count) + " could be read.");
    out.Patch32(countAt, count);
}

void WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The resident size of a process in bytes; 0 when it cannot be read (the process has ended).
long long ResidentBytes(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    std::FILE* file = std::fopen(path, "r");
    if (!file) return 0;
    long long size = 0, resident = 0;
    const bool read = std::fscanf(file, "%lld %lld", &size, &resident) == 2;
    std::fclose(file);
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// Runs work in a child process and returns what it sent; false when the child failed, crashed,
// took too long, grew past its memory limit or sent more than a table may hold.
bool RunInChild(const std::function<void(CSink&)>& work, std::vector<uint8_t>& received) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t parent = getpid();
    const long long memoryLimit = ResidentBytes(parent) + childMemoryLimit;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // A child whose program has gone (closed, or ended while waiting) stops at once.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO), dup2(devNull, STDOUT_FILENO);
        CSink sink;
        work(sink);
        WriteAll(fds[1], sink.Bytes());
        _exit(0);
    }
    close(fds[1]);
    received.clear();
    const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
    bool stopped = false;
    auto nextMemoryCheck = std::chrono::steady_clock::now();
    uint8_t buffer[65536];
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            stopped = true;
            break;
        }
        if (now >= nextMemoryCheck) {
            if (ResidentBytes(pid) > memoryLimit) {
                stopped = true;
                break;
            }
            nextMemoryCheck = now + kMemoryCheckInterval;
        }
        pollfd p{fds[0], POLLIN, 0};
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::min(deadline, nextMemoryCheck) - now);
        const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(wait.count(), 1)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (received.size() + static_cast<size_t>(n) > kMaxTransferBytes + 4096) {
            stopped = true;
            break;
        }
        received.insert(received.end(), buffer, buffer + n);
    }
    close(fds[0]);
    if (stopped) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Why the file at path cannot be read, as the reading child would find it: opened, a file (not
// a folder, a pipe or a device), its first byte read. Empty when it can be read. Only where
// nothing is there is the file said not to exist; a look that fails for another reason (a folder
// on the way that may not be searched, a file that may not be read, a failing disk) gives the
// system's reason.
std::string WhyFileCannotBeRead(const std::string& path) {
    const std::string missing = "The file does not exist.";
    if (path.empty()) return missing;
    // Not blocking: a named pipe at the path must not hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        return code == ENOENT || code == ENOTDIR ? missing : std::string(std::strerror(code));
    }
    std::string why;
    struct stat info {};
    char first = 0;
    if (fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        why = std::strerror(EISDIR);
    else if (!S_ISREG(info.st_mode))
        why = "It is not a file.";
    else if (pread(fd, &first, 1, 0) < 0)
        why = std::strerror(errno);
    close(fd);
    return why;
}

}  // namespace

long long CMdbOldDatabase::SetChildMemoryLimit(long long bytes) {
    return std::exchange(childMemoryLimit, bytes);
}

std::unique_ptr<COldDatabase> CMdbOldDatabase::Open(const std::string& path, std::string& error) {
    error = WhyFileCannotBeRead(path);
    if (!error.empty()) return nullptr;
    std::vector<uint8_t> received;
    if (!RunInChild([&path](CSink& out) { ChildOpen(path, out); }, received)) {
        error = "The file is not a database that can be read.";
        return nullptr;
    }
    CSource in(received);
    uint8_t status = 0;
    if (!in.U8(status)) {
        error = "The file is not a database that can be read.";
        return nullptr;
    }
    if (status != 1) {
        if (!in.Text(error)) error = "The file is not a database that can be read.";
        return nullptr;
    }
    return std::unique_ptr<COldDatabase>(new CMdbOldDatabase(path));
}

std::shared_ptr<const OldTable> CMdbOldDatabase::ReadTable(std::string_view name, std::string& error) {
    const std::string wanted(name);
    std::vector<uint8_t> received;
    const std::string unreadable = "The table cannot be read.";
    if (!RunInChild([this, &wanted](CSink& out) { ChildReadTable(m_Path, wanted, out); }, received)) {
        error = unreadable;
        return nullptr;
    }
    CSource in(received);
    uint8_t status = 0;
    if (!in.U8(status)) {
        error = unreadable;
        return nullptr;
    }
    if (status != 1) {
        if (!in.Text(error)) error = unreadable;
        return nullptr;
    }
    auto table = std::make_shared<OldTable>();
    uint32_t columnCount = 0;
    if (!in.Text(table->name) || !in.U32(columnCount) || columnCount > kMaxColumns) {
        error = unreadable;
        return nullptr;
    }
    table->columns.resize(columnCount);
    for (OldColumn& column : table->columns) {
        uint8_t kind = 0;
        if (!in.Text(column.name) || !in.U8(kind) || kind > static_cast<uint8_t>(OldColumnKind::Other)) {
            error = unreadable;
            return nullptr;
        }
        column.kind = static_cast<OldColumnKind>(kind);
    }
    uint32_t rowCount = 0;
    if (!in.U32(rowCount) || (columnCount > 0 && rowCount > in.Remaining() / columnCount) ||
        uint64_t{rowCount} * std::max(columnCount, uint32_t{1}) > kMaxValues) {
        error = unreadable;
        return nullptr;
    }
    table->rows.resize(rowCount);
    for (std::vector<OldValue>& row : table->rows) {
        row.resize(columnCount);
        for (OldValue& value : row) {
            uint8_t tag = 0;
            bool ok = in.U8(tag);
            if (ok && tag == 1) {
                int64_t v = 0;
                ok = in.I64(v);
                value = v;
            } else if (ok && tag == 2) {
                double v = 0;
                ok = in.F64(v);
                value = v;
            } else if (ok && tag == 3) {
                std::string v;
                ok = in.Text(v);
                value = std::move(v);
            } else if (ok && tag != 0) {
                ok = false;
            }
            if (!ok) {
                error = unreadable;
                return nullptr;
            }
        }
    }
    return table;
}
