"""The architecture check on a small tree of its own: it passes the tree as written and fails on
each fault planted in it, naming the fault.

The tree: a library `low` (Qt Core), a library `high` above it (any Qt), the program's library in
app/ above both, a folder of harnesses above the program, and stand-ins for Qt's Core and Widgets
headers.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "check-architecture")

CMAKE = """cmake_minimum_required(VERSION 3.25)
project(fixture LANGUAGES CXX)
add_library(FakeQt::Core INTERFACE IMPORTED)
set_target_properties(FakeQt::Core PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtCore)
add_library(FakeQt::Widgets INTERFACE IMPORTED)
set_target_properties(FakeQt::Widgets PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR}/qt/QtWidgets)
add_library(low STATIC low/Low.cpp)
target_include_directories(low PUBLIC low)
target_link_libraries(low PUBLIC FakeQt::Core)
add_library(high STATIC high/High.cpp)
target_include_directories(high PUBLIC high)
target_link_libraries(high PUBLIC low FakeQt::Widgets)
add_library(program_ui STATIC app/Program.cpp)
target_include_directories(program_ui PUBLIC app)
target_link_libraries(program_ui PUBLIC high)
add_executable(program app/main.cpp)
target_link_libraries(program PRIVATE program_ui)
add_library(low_test_support STATIC low/tests/Support.cpp)
target_link_libraries(low_test_support PUBLIC low)
"""

LAYERS = """program app
above-program harness
low core
high any
program_ui any
"""

FILES = {
    "qt/QtCore/QString": "",
    "qt/QtWidgets/QWidget": "",
    "low/Low.h": "#pragma once\n#include <QString>\nint Low();\n",
    "low/Low.cpp": '#include "Low.h"\n\n#include <vector>\nint Low() { return 1; }\n',
    "low/tests/Support.cpp": '#include "Low.h"\nint Support() { return Low(); }\n',
    "high/High.h": "#pragma once\n#include <QWidget>\nint High();\n",
    "high/High.cpp": '#include "High.h"\n#include "Low.h"\nint High() { return Low() + 1; }\n',
    "app/Program.h": "#pragma once\nint Program();\n",
    "app/Program.cpp": '#include "Program.h"\n#include "High.h"\nint Program() { return High(); }\n',
    "app/main.cpp": '#include "Program.h"\nint main() { return Program() == 2 ? 0 : 1; }\n',
    # A folder above the program (its fuzzing harnesses, say) may include the program's headers.
    "harness/Harness.cpp": '#include "Program.h"\nint Harness() { return Program(); }\n',
}


class CheckArchitectureTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="architecture-fixture-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.tree = os.path.join(self.root, "tree")
        self.files = dict(FILES, **{"CMakeLists.txt": CMAKE, "cmake/Layers.txt": LAYERS})

    def run_check(self):
        for path, text in self.files.items():
            full = os.path.join(self.tree, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, "--source", self.tree, "--scratch", os.path.join(self.root, "scratch")],
                             capture_output=True, text=True, timeout=300)
        self.assertNotEqual(run.returncode, 2, run.stderr)
        return run.returncode, run.stdout

    def change(self, path, old, new):
        self.assertIn(old, self.files[path])
        self.files[path] = self.files[path].replace(old, new)

    def test_the_tree_as_written_keeps_its_layers(self):
        status, out = self.run_check()
        self.assertEqual(status, 0, out)
        self.assertIn("Layers kept: 3 libraries", out)

    def test_each_planted_fault_is_named(self):
        # (what is planted, a line the check must print)
        cases = [
            ("a link upwards",
             lambda: self.change("CMakeLists.txt", "target_link_libraries(low PUBLIC FakeQt::Core)",
                                 "target_link_libraries(low PUBLIC FakeQt::Core high)"),
             "low links high, which stands above it in cmake/Layers.txt"),
            ("two libraries that link each other, placed in no layer (test libraries)",
             lambda: self.files.__setitem__("CMakeLists.txt", self.files["CMakeLists.txt"] +
                                            "add_library(b_test STATIC low/tests/Support.cpp)\n"
                                            "target_link_libraries(low_test_support PUBLIC b_test)\n"
                                            "target_link_libraries(b_test PUBLIC low_test_support)\n"),
             "b_test, low_test_support depend on each other"),
            ("a library with no line in the layers file",
             lambda: self.files.__setitem__("CMakeLists.txt", self.files["CMakeLists.txt"] +
                                            "add_library(extra STATIC low/Low.cpp)\n"),
             "extra: a library in no layer; give it a line in cmake/Layers.txt"),
            ("a line for a library the build does not define",
             lambda: self.change("cmake/Layers.txt", "high any\n", "high any\ngone none\n"),
             "cmake/Layers.txt: gone is no library of the build"),
            ("a library that links a test library",
             lambda: self.change("CMakeLists.txt", "target_link_libraries(high PUBLIC low FakeQt::Widgets)",
                                 "target_link_libraries(high PUBLIC low FakeQt::Widgets low_test_support)"),
             "high links low_test_support, a library that serves tests"),
            ("a header of the program included from below",
             lambda: self.change("high/High.cpp", '#include "Low.h"', '#include "Low.h"\n#include "Program.h"'),
             "high/High.cpp includes Program.h, a header of app/"),
            ("two files of the program that include each other through a third",
             lambda: self.files.update({
                 "app/Program.cpp": '#include "Program.h"\n#include "High.h"\n#include "Window.h"\n'
                                    'int Program() { return High(); }\n',
                 "app/Window.h": "#pragma once\nint Window();\n",
                 "app/Window.cpp": '#include "Window.h"\n#include "Pane.h"\nint Window() { return 0; }\n',
                 "app/Pane.h": '#pragma once\n#include "Program.h"\n'}),
             "app/Pane, app/Program, app/Window include each other"),
            ("a Widgets header in a Qt Core library",
             lambda: self.change("low/Low.cpp", "#include <vector>", "#include <QWidget>"),
             "low/Low.cpp includes <QWidget>, but low takes Qt Core only"),
            ("a Qt Core header in a Qt-free library",
             lambda: self.change("cmake/Layers.txt", "low core", "low none"),
             "low/Low.h includes <QString>, but low takes no Qt header"),
        ]
        for name, plant, expected in cases:
            with self.subTest(name):
                self.setUp()
                plant()
                status, out = self.run_check()
                self.assertEqual(status, 1, out)
                self.assertIn(expected, out.splitlines())


if __name__ == "__main__":
    unittest.main()
