# SPDX-License-Identifier: MIT
# Orca for one test, with Orca's own command line (usage: private_orca.py
# SPEECH-LOG [orca options]): its speech logger also writes to SPEECH-LOG, one
# utterance a line as it is made (its debug log would slow it down too much on
# a busy machine). Orca takes every process of the user named "orca" for a
# screen reader of the same session and refuses to start beside one; this one
# keeps its interpreter's name and looks for no other, so that the user's own
# Orca and the Orcas of tests running side by side neither stop it nor see it.
import logging
import runpy
import sys

handler = logging.FileHandler(sys.argv[1])
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)

# Loaded under another name than __main__, so that it defines its functions
# without starting; then started with those two replaced.
script = runpy.run_path("/usr/bin/orca", run_name="orca_script")
namespace = script["main"].__globals__
namespace["setProcessName"] = lambda name: None
namespace["otherOrcas"] = lambda: []
sys.argv = ["orca"] + sys.argv[2:]
sys.exit(namespace["main"]())
