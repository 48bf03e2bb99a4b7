#!/usr/bin/env python3
"""Reads what the demo's workshop run offered last: the exported add-on archive. Its manifest
has a new name and new version-4 identifiers and no dependencies, and its entries are the
add-on folder's files. Usage: check-export.py <home>"""

import json
import pathlib
import re
import sys
import zipfile

home = pathlib.Path(sys.argv[1])
folder = home / "Documents" / "Harbour"
archive = zipfile.ZipFile(home / "Downloads" / "Harbour.mcpack")
files = sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())
entries = sorted(name for name in archive.namelist() if not name.endswith("/"))
assert entries == files, (entries, files)
for name in files:
    assert archive.read(name) == (folder / name).read_bytes(), name
header = json.loads(archive.read("pack_manifest.json"))["header"]
version4 = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
assert header["name"] != "Harbour Blocks" and header["name"].isdigit(), header
assert version4.match(header["pack_id"]) and header["pack_id"] != "5a6c1e1e-3b1d-4c6e-9a2f-6d1b2c3d4e5f", header
assert version4.match(header["modules"][0]["uuid"]), header
assert "dependencies" not in header, header
boat = json.loads((folder / "entities" / "boat.json").read_text())
assert boat["sails"]["count"] == 25 and "flag" not in boat, boat
print("export checked:", header["name"], header["pack_id"])
