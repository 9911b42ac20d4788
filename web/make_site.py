#!/usr/bin/env python3
"""Writes the site's files next to the linked game (truckyard.js, .wasm, .data): the page, the web
app manifest, the icons and the service worker, whose cache is named after the files' contents.
make_site.py WEB_DIR SITE_DIR ICON_SVG"""
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

web, site, svg = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
site.mkdir(parents=True, exist_ok=True)
for name in ["index.html", "manifest.webmanifest"]:
    shutil.copyfile(web / name, site / name)
for size in (192, 512):
    out = site / f"icon-{size}.png"
    if not out.exists() or out.stat().st_mtime < svg.stat().st_mtime:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(out), str(svg)], check=True)

files = ["index.html", "truckyard.js", "truckyard.wasm", "truckyard.data", "manifest.webmanifest",
         "icon-192.png", "icon-512.png"]
digest = hashlib.sha256()
for name in files:
    digest.update((site / name).read_bytes())
sw = (web / "sw.js").read_text()
sw = sw.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
(site / "sw.js").write_text(sw)
