"""The layer check catches an include that runs up a layer and an include
cycle inside a layer, on a tiny tree of its own."""

import os
import subprocess
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers")

LAYERS = """# bottom first
platform
core
economy minecars track
game
apps
"""


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        files = {"src/layers.txt": LAYERS, **files}
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run(["/usr/bin/python3", CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_downward_and_sideways_includes_pass(self):
        status, out = run_check({
            "src/platform/Node.h": "",
            "src/platform/ui/Button.h": '#include "platform/Node.h"\n',
            "src/core/Send.h": '#include "platform/ui/Button.h"\n#include <vector>\n',
            "src/economy/Money.h": '#include "core/Send.h"\n#include "Money.h"\n',
            "src/minecars/Car.h": '#include "economy/Money.h"\n#include "generated/missing.h"\n',
            "src/track/Line.h": '#include "minecars/Car.h"\n',
            "src/game/Launch.cpp": '#include "track/Line.h"\n',
            "apps/railmine/main.cpp": '#include "game/Launch.h"\n#include "Driver.h"\n',
            "apps/railmine/Driver.h": "",
        })
        self.assertEqual((status, out), (0, []))

    def test_faults_name_the_file_and_line(self):
        cases = [
            ("an upward include",
             {"src/core/Send.h": "", "src/game/Launch.h": "",
              "src/core/Send.cpp": '#include "core/Send.h"\n\n#include "game/Launch.h"\n'},
             ['src/core/Send.cpp:3: includes "game/Launch.h": core may not include game, a higher layer']),
            ("an include of the layer above through a relative path",
             {"src/platform/Node.cpp": '#include "../core/Send.h"\n', "src/core/Send.h": ""},
             ['src/platform/Node.cpp:1: includes "../core/Send.h": platform may not include core, '
              "a higher layer"]),
            ("a cycle between two folders of a layer",
             {"src/economy/Money.cpp": '#include "minecars/Car.h"\n', "src/economy/Money.h": "",
              "src/minecars/Car.h": "", "src/minecars/Car.cpp": '// cars\n#include "economy/Money.h"\n'},
             ["include cycle economy -> minecars -> economy:",
              "  src/economy/Money.cpp:1: economy includes minecars",
              "  src/minecars/Car.cpp:2: minecars includes economy"]),
            ("a cycle through three folders",
             {"src/economy/A.h": '#include "minecars/B.h"\n', "src/minecars/B.h": '#include "track/C.h"\n',
              "src/track/C.h": '#include "economy/A.h"\n'},
             ["include cycle economy -> minecars -> track -> economy:",
              "  src/economy/A.h:1: economy includes minecars",
              "  src/minecars/B.h:1: minecars includes track",
              "  src/track/C.h:1: track includes economy"]),
            ("a folder the map does not name",
             {"src/dragons/Dragon.h": ""},
             ["src/dragons/Dragon.h:1: folder src/dragons is not in src/layers.txt"]),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.assertEqual(run_check(files), (1, expected))


if __name__ == "__main__":
    unittest.main()
