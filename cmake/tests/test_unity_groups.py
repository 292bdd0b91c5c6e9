"""The unity batch planner (cmake/unity_groups.py) on small trees written by the tests: files that
could change each other's meaning never share a batch, the rest do."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import unity_groups  # noqa: E402


class Tree:
    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(textwrap.dedent(text))
        return path

    def plan(self, names, batch=8):
        headers = unity_groups.Headers(self.root)
        groups = unity_groups.plan([os.path.join(self.root, n) for n in names], headers, {}, batch)
        return [[os.path.relpath(p, self.root) for p in g] for g in groups]


UNRELATED_A = """
    #include "A.h"
    namespace {
    double Scale(double x) { return 2 * x; }
    }  // namespace
    double A(double x) { return Scale(x); }
"""
UNRELATED_B = """
    #include "B.h"
    namespace {
    int Count(int n) { return n + 1; }
    }  // namespace
    int B(int n) { return Count(n); }
"""


class PlanTest(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.tree.write("A.h", "#pragma once\ndouble A(double x);\n")
        self.tree.write("B.h", "#pragma once\nint B(int n);\n")

    def tearDown(self):
        self.tree.tmp.cleanup()

    def test_unrelated_files_share_a_batch(self):
        self.tree.write("a.cpp", UNRELATED_A)
        self.tree.write("b.cpp", UNRELATED_B)
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [["a.cpp", "b.cpp"]])

    def test_the_same_helper_name_in_two_files_keeps_them_apart(self):
        # Different signatures: together they would overload, and a call could change target.
        self.tree.write("a.cpp", UNRELATED_A)
        self.tree.write("b.cpp", UNRELATED_B.replace("Count", "Scale"))
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [])

    def test_a_static_function_or_constant_named_in_the_other_file_keeps_them_apart(self):
        self.tree.write("a.cpp", """
            static double Tolerance() { return 1e-9; }
            const double kLimit = 5;
        """)
        self.tree.write("b.cpp", """
            #include "B.h"
            int B(int n) { return n * kLimit; }
        """)
        self.tree.write("c.cpp", """
            #include "B.h"
            double C() { return Tolerance(); }
        """)
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [])
        self.assertEqual(self.tree.plan(["a.cpp", "c.cpp"]), [])

    def test_a_macro_used_as_a_word_by_the_other_file_keeps_them_apart(self):
        self.tree.write("a.cpp", "#define kRows 12\nint Rows() { return kRows; }\n")
        self.tree.write("b.cpp", "int kRows = 3;\n")
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [])

    def test_a_name_only_the_first_file_sees_through_its_headers_keeps_them_apart(self):
        # b.cpp calls its own Format(double); a.cpp's header would add Format(int) to the set.
        self.tree.write("Text.h", "#pragma once\nint Format(int value);\n")
        self.tree.write("a.cpp", '#include "Text.h"\nint Twice(int v) { return 2 * Format(v); }\n')
        self.tree.write("b.cpp", "double Format(double v);\ndouble Use() { return Format(1); }\n")
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [])
        # Both seeing the header, nothing changes for either.
        self.tree.write("b.cpp", '#include "Text.h"\nint Use() { return Format(1); }\n')
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [["a.cpp", "b.cpp"]])

    def test_a_using_directive_ends_its_batch(self):
        self.tree.write("a.cpp", UNRELATED_A + "namespace solar {}\nusing namespace solar;\n")
        self.tree.write("b.cpp", UNRELATED_B)
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [])
        # After the others, it affects none of them.
        self.assertEqual(self.tree.plan(["b.cpp", "a.cpp"]), [["b.cpp", "a.cpp"]])

    def test_a_c_library_header_comes_before_no_file_without_it(self):
        self.tree.write("a.cpp", "#include <X11/Xlib.h>\n" + UNRELATED_A)
        self.tree.write("b.cpp", UNRELATED_B)
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [])
        self.assertEqual(self.tree.plan(["b.cpp", "a.cpp"]), [["b.cpp", "a.cpp"]])

    def test_names_of_an_included_table_count_as_the_files_own(self):
        self.tree.write("Table.inc", "const double kTerms[] = {1, 2, 3};\n")
        self.tree.write("a.cpp", 'namespace {\n#include "Table.inc"\n}\ndouble A(double) { return kTerms[0]; }\n')
        self.tree.write("b.cpp", "#include \"B.h\"\nint B(int n) { return n; }\nint kTerms = 0;\n")
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp"]), [])

    def test_a_file_the_reader_cannot_follow_stays_alone(self):
        self.tree.write("a.cpp", UNRELATED_A + "}\n")
        self.tree.write("b.cpp", UNRELATED_B)
        self.tree.write("c.cpp", "#pragma GCC optimize(\"O0\")\n" + UNRELATED_B.replace("Count", "Other").replace("B(", "C("))
        self.assertEqual(self.tree.plan(["a.cpp", "b.cpp", "c.cpp"]), [])

    def test_batches_hold_at_most_the_batch_size_and_keep_the_source_order(self):
        for k in range(5):
            self.tree.write("f%d.cpp" % k, "namespace {\nint Local%d() { return %d; }\n}\n" % (k, k))
        names = ["f%d.cpp" % k for k in range(5)]
        self.assertEqual(self.tree.plan(names, batch=2), [["f0.cpp", "f1.cpp"], ["f2.cpp", "f3.cpp"]])

    def test_declarations_are_read_past_constructors_lambdas_and_macros(self):
        self.tree.write("a.cpp", """
            #include "A.h"
            Q_DECLARE_METATYPE(Foo)
            struct Holder { int v; };
            CThing::CThing(int v) : m_v{v}, m_w(v) { Helper(); }
            const auto kMake = [](int v) { return Holder{v}; };
            TEST(Suite, Name) { EXPECT_EQ(1, 1); }
            namespace {
            [[maybe_unused]] int LateHelper(int v) { return v; }
            }  // namespace
        """)
        facts = unity_groups.read_facts(os.path.join(self.tree.root, "a.cpp"), {})
        self.assertFalse(facts.solo)
        self.assertTrue({"Holder", "kMake", "LateHelper"} <= facts.local)
        self.assertNotIn("CThing", facts.local)
        self.assertNotIn("TEST", facts.local)


class ProgramCheckTest(unittest.TestCase):
    def test_two_definitions_of_one_class_in_a_program_stop_the_configuration(self):
        tree = Tree()
        a = tree.write("a.cpp", "class Fixture { public: int Value() { return 1; } };\n")
        b = tree.write("b.cpp", "class Fixture { public: int Value() { return 2; } };\n")
        manifest = tree.write("manifest.txt", "suite\t%s\t%s;%s\n" % (tree.root, a, b))
        out = os.path.join(tree.root, "groups.cmake")
        run = subprocess.run([sys.executable, os.path.join(os.path.dirname(HERE), "unity_groups.py"),
                              manifest, out, tree.root, "8"], capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("class Fixture is defined in a.cpp and b.cpp", run.stderr)
        tree.tmp.cleanup()


if __name__ == "__main__":
    unittest.main()
