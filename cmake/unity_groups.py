#!/usr/bin/env python3
"""Plans the unity batches of the build: which source files of a target may be compiled together
as one translation unit without changing what any of them means.

Compiled together, a file sees what the files before it in its batch declared at file scope and
the macros they defined or pulled in. That is harmless unless a name one file keeps to itself (a
helper in an anonymous namespace, a static function, a constant, a type, a macro, a using
declaration) is a word the other file uses: then it may clash (a compile error) or, worse, join an
overload set and change which function a call picks. So two files share a batch only when
neither's file-local names appear among the other's words; a file with a using-directive at file
scope ends its batch (what comes after it would see the namespace); and a file that pulls in a C
library's header (macros without a prefix: X11, FreeImage, cfitsio...) comes before none that lacks
that header. Files this reader cannot follow (unbalanced braces, #pragma) stay on their own.

Usage: unity_groups.py MANIFEST OUTPUT.cmake SOURCE_ROOT [BATCH]
MANIFEST lines: target<TAB>source directory<TAB>path;path;... (absolute paths of C++ sources).
OUTPUT: CMake code giving each planned file its UNITY_GROUP and the targets their unity mode.
"""

import os
import re
import sys

KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export extern
false float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr
operator or or_eq private protected public register reinterpret_cast requires return short signed
sizeof static static_assert static_cast struct switch template this thread_local throw true try
typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
override final
""".split())

# Standard C++ and C headers, POSIX headers and the libraries whose macros are prefixed (Qt,
# GoogleTest, Google Benchmark): a file may follow one that includes them.
CXX_STD = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution expected filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory
memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
""".split())
POSIX_PREFIXES = ("sys/", "netinet/", "arpa/", "bits/")
POSIX = set("""
unistd.h strings.h string.h fcntl.h dirent.h spawn.h utime.h stdlib.h stdint.h stdio.h signal.h
poll.h locale.h dlfcn.h errno.h math.h time.h limits.h assert.h ctype.h stddef.h stdarg.h
immintrin.h emmintrin.h xmmintrin.h
""".split())


def is_foreign(header):
    """A header of a C library whose macros may carry no prefix."""
    if header in CXX_STD or header in POSIX or header.startswith(POSIX_PREFIXES):
        return False
    if header.startswith(("Q", "gtest/", "gmock/", "benchmark/")):
        return False
    return True


TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delim>[^()\\\s]{0,16})\((?:.|\n)*?\)(?P=delim)")
  | (?P<str>"(?:\\.|[^"\\\n])*")
  | (?P<chr>'(?:\\.|[^'\\\n])+')
  | (?P<lcom>//[^\n]*)
  | (?P<bcom>/\*(?:.|\n)*?\*/)
  | (?P<pp>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<num>\.?[0-9](?:[eEpP][+-]|['.\w])*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<op>::|->|<<=|>>=|<=>|[<>=!]=|&&|\|\||\+\+|--|[-+*/%^&|~!=<>?:;,.(){}\[\]\#\\@$`])
  | (?P<ws>\s+)
""", re.VERBOSE | re.MULTILINE)

INCLUDE = re.compile(r'#\s*include\s*([<"])([^>"]+)[>"]')
DEFINE = re.compile(r'#\s*define\s+([A-Za-z_]\w*)')
PRAGMA = re.compile(r'#\s*pragma\s+(?!once\b)')


class FileFacts:
    def __init__(self):
        self.words = set()       # every identifier of the file
        self.local = set()       # names the file keeps to itself, and its macros
        self.functions = set()   # functions it declares at namespace scope (overloadable)
        self.macros = set()      # macros it defines
        self.classes = set()     # classes it defines outside anonymous namespaces
        self.using_directive = False
        self.solo = False        # the reader could not follow it
        self.quoted = []         # "..." includes
        self.angled = []         # <...> includes


def tokenize(text, facts, path, depth=0):
    tokens = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("ws", "lcom", "bcom"):
            continue
        if kind == "pp":
            line = m.group()
            inc = INCLUDE.match(line.strip())
            if inc:
                name = inc.group(2)
                if inc.group(1) == '"' and not name.endswith((".h", ".hpp", ".moc")):
                    # a table or a series written into the file where it stands
                    inner = os.path.join(os.path.dirname(path), name)
                    if depth > 4 or not os.path.isfile(inner):
                        raise ValueError("cannot follow " + name)
                    with open(inner, encoding="utf-8", errors="replace") as f:
                        tokens += tokenize(f.read(), facts, inner, depth + 1)
                else:
                    (facts.quoted if inc.group(1) == '"' else facts.angled).append(name)
            d = DEFINE.match(line.strip())
            if d:
                facts.local.add(d.group(1))
                facts.macros.add(d.group(1))
            if PRAGMA.match(line.strip()):
                facts.solo = True
            continue
        if kind in ("raw", "str", "chr"):
            tokens.append('"')
            continue
        if kind == "delim":
            continue
        tok = m.group()
        if kind == "id":
            facts.words.add(tok)
        tokens.append(tok)
    return tokens


def skip_balanced(tokens, i, open_tok, close_tok):
    """Index just past the bracket closing the one at i."""
    depth = 0
    n = len(tokens)
    while i < n:
        if tokens[i] == open_tok:
            depth += 1
        elif tokens[i] == close_tok:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise ValueError("unbalanced " + open_tok)


def is_ident(tok):
    return bool(tok) and (tok[0].isalpha() or tok[0] == "_") and tok not in KEYWORDS


def declared_names(decl, body):
    """The names a namespace-scope declaration introduces (decl: its tokens up to a body or ';';
    body: the tokens inside its braces, if it has a body). Returns (names, kind)."""
    d = list(decl)
    while len(d) > 1 and d[0] == "[" and d[1] == "[":
        d = d[skip_balanced(d, 0, "[", "]"):]
    # template <...> prefixes
    while d and d[0] == "template":
        if len(d) > 1 and d[1] == "<":
            depth = 0
            j = 1
            while j < len(d):
                if d[j] == "<":
                    depth += 1
                elif d[j] == ">":
                    depth -= 1
                    if depth == 0:
                        break
                elif d[j] == ">>":
                    depth -= 2
                    if depth <= 0:
                        break
                j += 1
            d = d[j + 1:]
        else:
            d = d[1:]
    if not d:
        return set(), "empty"
    if d[0] == "using":
        if len(d) > 1 and d[1] == "namespace":
            return set(), "using-directive"
        if "=" in d:
            return {t for t in d[1:d.index("=")] if is_ident(t)}, "alias"
        ids = [t for t in d[1:] if is_ident(t)]
        return ({ids[-1]} if ids else set()), "using-declaration"
    if d[0] == "typedef":
        ids = [t for t in d if is_ident(t)]
        if "(" in d and "*" in d:
            k = d.index("*")
            if k + 1 < len(d) and is_ident(d[k + 1]):
                return {d[k + 1]}, "typedef"
        return ({ids[-1]} if ids else set()), "typedef"
    if d[0] in ("static_assert", "friend"):
        return set(), "other"
    # A type definition: class/struct/union/enum NAME [final] [: bases] { ... }
    for kw in ("class", "struct", "union", "enum"):
        if kw in d and "(" not in d[:d.index(kw)]:
            k = d.index(kw) + 1
            if kw == "enum" and k < len(d) and d[k] in ("class", "struct"):
                k += 1
            names = set()
            # attributes such as [[nodiscard]] or alignas(...) come before the name
            while k < len(d) and d[k] in ("[", "alignas"):
                k = skip_balanced(d, k, "[", "]") if d[k] == "[" else skip_balanced(d, k + 1, "(", ")")
            if k < len(d) and is_ident(d[k]):
                names.add(d[k])
            if kw == "enum" and body is not None and (d.index(kw) + 1 >= len(d) or d[d.index(kw) + 1] not in ("class", "struct")):
                # unscoped enumerators are namespace-scope names
                depth = 0
                prev = ","
                for t in body:
                    if t in "([{":
                        depth += 1
                    elif t in ")]}":
                        depth -= 1
                    elif depth == 0 and prev == "," and is_ident(t):
                        names.add(t)
                    if depth == 0:
                        prev = t
            # declarators after the body: struct X {...} x, y;
            return names, "type"
    # A function or a variable: the name is the identifier before the first '(' (a function,
    # or a variable initialised with parentheses), or before '=', '{', '[' or the end.
    depth_angle = 0
    for k, t in enumerate(d):
        if t == "<":
            depth_angle += 1
        elif t == ">":
            depth_angle = max(0, depth_angle - 1)
        elif t == ">>":
            depth_angle = max(0, depth_angle - 2)
        if depth_angle:
            continue
        if t in ("(", "=", "[", ";", ",", ":") or k == len(d) - 1:
            j = k - 1 if t in ("(", "=", "[", ";", ",", ":") else k
            if j >= 1 and d[j - 1] == "operator":
                return {"operator"}, "operator"
            if "operator" in d[:k]:
                return {"operator"}, "operator"
            if j >= 0 and is_ident(d[j]):
                if j >= 1 and d[j - 1] == "::":
                    return set(), "qualified"
                if j == 0 and t == "(" and re.fullmatch(r"[A-Z][A-Z0-9_]*", d[j]):
                    return set(), "macro-call"
                kind = "function" if t == "(" else "variable"
                return {d[j]}, kind
            return set(), "other"
    return set(), "other"


def analyse(tokens, facts):
    """Walks the namespace-scope declarations and collects the file-local names."""
    n = len(tokens)
    i = 0
    # scope stack entries: "global", "named", "anon", "linkage"
    stack = ["global"]
    decl = []
    while i < n:
        t = tokens[i]
        if t == "}":
            if decl:
                raise ValueError("declaration cut by a closing brace")
            stack.pop()
            if not stack:
                raise ValueError("unbalanced braces")
            i += 1
            continue
        if t == ";" and not decl:
            i += 1
            continue
        if not decl and t == "namespace":
            # namespace [name[::name]] { or namespace alias = ...;
            j = i + 1
            while j < n and (is_ident(tokens[j]) or tokens[j] in ("::", "inline")):
                j += 1
            if j < n and tokens[j] == "{":
                stack.append("anon" if j == i + 1 else "named")
                i = j + 1
                continue
            if j < n and tokens[j] == "=":
                facts.local.add(tokens[i + 1])
                while i < n and tokens[i] != ";":
                    i += 1
                i += 1
                continue
            raise ValueError("namespace not followed by a body")
        if not decl and t == "extern" and i + 2 < n and tokens[i + 1] == '"' and tokens[i + 2] == "{":
            stack.append("linkage")
            i += 3
            continue
        if t == "{":
            end = skip_balanced(tokens, i, "{", "}")
            if not decl:
                # a block without a declaration in front of it: nothing is declared
                i = end
                continue
            body = tokens[i + 1:end - 1]
            # In a constructor's initialiser list a brace after a member's name initialises
            # that member; the body is the brace after ')' or '}'.
            if is_ctor_init(decl):
                decl = decl + ["{}"]
                i = end
                continue
            names, kind = declared_names(decl, body)
            record(decl, names, kind, stack, facts)
            if kind == "type" and "anon" not in stack and "enum" not in decl:
                facts.classes |= names
            if kind in ("function", "qualified", "macro-call", "operator") and "=" not in decl:
                decl = []
                i = end
                continue
            decl = decl + ["{}"]
            i = end
            continue
        if t == ";":
            names, kind = declared_names(decl, None)
            record(decl, names, kind, stack, facts)
            decl = []
            i += 1
            continue
        if t == "(":
            end = skip_balanced(tokens, i, "(", ")")
            decl = decl + ["(", ")"]
            i = end
            # A macro called at namespace scope without a ';' after it (Q_DECLARE_METATYPE(X))
            # ends there.
            if (len(decl) == 3 and re.fullmatch(r"[A-Z][A-Z0-9_]*", decl[0]) and
                    (i >= n or tokens[i] not in (";", "{", ":", "(", "->", "const", "noexcept"))):
                decl = []
            continue
        decl.append(t)
        i += 1
    if decl or stack != ["global"]:
        raise ValueError("unbalanced braces at the end")


def is_ctor_init(decl):
    """decl is a function head with a constructor initialiser list, the next '{' initialises a
    member (it follows a name or a template's closing '>')."""
    if ")" not in decl:
        return False
    k = decl.index(")")
    rest = decl[k + 1:]
    while rest and rest[0] in ("noexcept", "const"):
        rest = rest[1:]
    if not rest or rest[0] != ":":
        return False
    return is_ident(decl[-1]) or decl[-1] in (">", ">>")


def record(decl, names, kind, stack, facts):
    if kind == "using-directive":
        facts.using_directive = True
        return
    if kind == "operator":
        if "anon" in stack or "static" in decl:
            facts.solo = True
        return
    if not names:
        return
    if kind == "function":
        facts.functions |= names
    file_local = (
        "anon" in stack
        or "static" in decl
        or kind in ("type", "alias", "typedef", "using-declaration")
        or (kind == "variable" and ("const" in decl or "constexpr" in decl) and "extern" not in decl)
    )
    if file_local:
        facts.local |= names


def read_facts(path, cache):
    if path in cache:
        return cache[path]
    facts = FileFacts()
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        tokens = tokenize(text, facts, path)
        analyse(tokens, facts)
    except (ValueError, OSError, IndexError):
        facts.solo = True
    cache[path] = facts
    return facts


class Headers:
    """Project headers by file name, to follow "..." includes through the tree."""

    def __init__(self, root):
        self.by_name = {}
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames[:] = [d for d in dirnames if not d.startswith(".") and d not in ("build",)
                           and not d.startswith("build-")]
            for f in filenames:
                if f.endswith((".h", ".hpp", ".moc")):
                    self.by_name.setdefault(f, []).append(os.path.join(dirpath, f))
        self.closure_cache = {}

    def closure(self, path, cache):
        """What a file sees from the project headers it includes, directly or not, and from
        itself: (the functions declared at namespace scope, as pairs of name and declaring file;
        the macros; the C library headers; whether a using-directive stands at file scope).
        Functions count by declaration, since a second declaration of a name may be another
        overload; a type, variable or enumerator seen twice under one name is one entity or a
        compile error, never a quiet change, so those need no watching here."""
        if path in self.closure_cache:
            return self.closure_cache[path]
        self.closure_cache[path] = (set(), set(), set(), False)   # an include cycle adds nothing
        facts = read_facts(path, cache)
        functions = set()
        macros = set(facts.macros)
        foreign = {h for h in facts.angled if is_foreign(h)}
        directive = facts.using_directive
        for q in facts.quoted:
            found = self.by_name.get(os.path.basename(q), [])
            if not found:
                # an include this reader cannot place (generated, or outside the tree)
                foreign.add(q)
            for h in found:
                fn, m, fo, ud = self.closure(h, cache)
                functions |= fn
                macros |= m
                foreign |= fo
                directive = directive or ud
        if is_source(path):
            # A source file's definitions of functions its headers declare are those functions;
            # what no header declares is its own.
            from_headers = {name for name, _ in functions}
            functions |= {(name, path) for name in facts.functions - from_headers}
        else:
            functions |= {(name, path) for name in facts.functions}
        result = (functions, macros, foreign, directive)
        self.closure_cache[path] = result
        return result


def is_source(path):
    return path.endswith((".cpp", ".cc", ".cxx"))


class Source:
    def __init__(self, path, facts, functions, macros, foreign):
        self.path = path
        self.facts = facts
        self.functions = functions
        self.macros = macros
        self.foreign = foreign


def conflict(a, b):
    """Whether compiling b after a in one translation unit could change what either means."""
    if a.facts.local & b.facts.words or b.facts.local & a.facts.words:
        return True
    if {name for name, _ in a.functions - b.functions} & b.facts.words:
        return True
    if (a.macros - b.macros) & b.facts.words:
        return True
    if not a.foreign <= b.foreign:
        return True
    return False


def plan(sources, headers, cache, batch):
    """Batches of one target's sources, in source order; files left out stay on their own."""
    infos = []
    for s in sources:
        f = read_facts(s, cache)
        if f.solo:
            continue
        functions, macros, foreign, directive = headers.closure(s, cache)
        if directive and not f.using_directive:
            # a header's using-directive: whatever follows would see the namespace
            f.using_directive = True
        infos.append(Source(s, f, functions, macros, foreign))
    open_batches = []   # [members, closed]
    for info in infos:
        placed = False
        for b in open_batches:
            members, closed = b
            if closed or len(members) >= batch:
                continue
            if any(conflict(m, info) for m in members):
                continue
            members.append(info)
            b[1] = info.facts.using_directive
            placed = True
            break
        if not placed:
            open_batches.append([[info], info.facts.using_directive])
    return [[m.path for m in members] for members, _ in open_batches if len(members) > 1]


def cmake_quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    manifest, output, root = sys.argv[1:4]
    batch = int(sys.argv[4]) if len(sys.argv) > 4 else 8
    headers = Headers(root)
    cache = {}
    targets = []
    with open(manifest) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            target, srcdir, paths = line.split("\t")
            targets.append((target, srcdir, [p for p in paths.split(";") if p]))
    # A source file used by two targets of one folder would need two groups: left out.
    seen = {}
    for target, srcdir, paths in targets:
        for p in paths:
            seen.setdefault((srcdir, p), set()).add(target)
    lines = ["# Written by cmake/unity_groups.py at configure time: the unity batches."]
    planned = 0
    clashes = []
    for target, srcdir, paths in targets:
        # One class defined differently in two files of one program breaks the one-definition
        # rule without a word from the linker: the program would run one file's inline members
        # in the other's objects.
        owners = {}
        for p in paths:
            for c in read_facts(p, cache).classes:
                owners.setdefault(c, []).append(p)
        for c, files in sorted(owners.items()):
            if len(files) > 1:
                clashes.append("%s: class %s is defined in %s" % (target, c, " and ".join(
                    os.path.relpath(f, root) for f in files)))
        if batch < 2:
            continue
        usable = [p for p in paths if len(seen[(srcdir, p)]) == 1]
        groups = plan(usable, headers, cache, batch)
        if not groups:
            continue
        lines.append("set_target_properties(%s PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)" % target)
        for k, g in enumerate(groups):
            planned += len(g)
            lines.append("set_property(SOURCE %s DIRECTORY %s PROPERTY UNITY_GROUP %s)" % (
                " ".join(cmake_quote(p) for p in g), cmake_quote(srcdir), "%s_%d" % (target, k)))
    lines.append("# %d files in batches" % planned)
    if clashes:
        sys.stderr.write("\n".join(clashes) + "\n")
        sys.exit(1)
    text = "\n".join(lines) + "\n"
    old = None
    if os.path.exists(output):
        with open(output) as f:
            old = f.read()
    if old != text:
        with open(output, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
