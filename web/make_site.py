#!/usr/bin/env python3
"""Writes the site's files next to the linked game: page, manifest, service worker, icons."""
import shutil
import sys
from pathlib import Path

web, site, icon = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
site.mkdir(parents=True, exist_ok=True)
for name in ["index.html"]:
    shutil.copyfile(web / name, site / name)
