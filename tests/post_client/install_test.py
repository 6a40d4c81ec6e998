"""The installed layout: `cmake --install` puts the program into bin/ and the mail module into
the folder below lib/ that the program looks in, both stripped; a program in that bin/ finds
the module there (a test program of the mail module, copied beside the installed torvel, loads
it on its first call that needs mail and writes and reads a mail through it).

usage: install_test.py BUILD_DIR TEST_PROGRAM MODULE_FOLDER (relative to the prefix)"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD, TEST_PROGRAM, MODULE_FOLDER = sys.argv[1:4]
del sys.argv[1:4]


def sections(path):
    out = subprocess.run(["readelf", "-S", "-W", path], check=True, capture_output=True,
                         text=True).stdout
    return {line.split("]", 1)[1].split()[0] for line in out.splitlines()
            if line.strip().startswith("[") and "]" in line and line.split("]", 1)[1].split()}


class InstalledLayout(unittest.TestCase):
    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="torvel-install-")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", self.prefix], check=True,
                       capture_output=True)

    def tearDown(self):
        shutil.rmtree(self.prefix)

    def test_program_and_module_are_installed_stripped(self):
        program = os.path.join(self.prefix, "bin", "torvel")
        module = os.path.join(self.prefix, MODULE_FOLDER, "torvel-post.so")
        for path in (program, module):
            self.assertTrue(os.path.isfile(path), path)
            found = sections(path)
            self.assertIn(".text", found, path)
            self.assertNotIn(".debug_info", found, path)
            self.assertNotIn(".symtab", found, path)
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "bin", "torvel-post.so")))

    def test_a_program_in_bin_loads_the_installed_module(self):
        copy = os.path.join(self.prefix, "bin", os.path.basename(TEST_PROGRAM))
        shutil.copy(TEST_PROGRAM, copy)
        run = subprocess.run(
            [copy, "--gtest_filter=PostModule.IsLoadedOnlyByTheFirstCallThatNeedsMail:"
                   "PostModule.WritesAMailAndReadsItBack", "--gtest_brief=1"],
            cwd=self.prefix, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("2 tests", run.stdout)
        # Not skipped: the module was loaded by the first call, from the installed folder.
        self.assertNotIn("SKIPPED", run.stdout)


if __name__ == "__main__":
    unittest.main()
