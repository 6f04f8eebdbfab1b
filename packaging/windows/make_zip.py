#!/usr/bin/env python3
"""Makes the Windows zip: the same files give the same bytes, whoever builds
it, wherever, whenever.

    make_zip.py ZIP FOLDER SECONDS FILE...

Each FILE goes into FOLDER/ in the zip under its own name, in the order
given, deflated, dated SECONDS (since 1970, UTC), or SOURCE_DATE_EPOCH
where that is set, with fixed permissions and nothing of the builder's:
no owner, no time zone, no times of access or creation.  The zip is
written beside its place and renamed into it, so that no half zip is ever
found under its name.
"""
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.strip())
    target, folder, seconds, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    seconds = int(os.environ.get("SOURCE_DATE_EPOCH") or seconds)
    # A zip's dates are local times from 1980 on, in steps of two seconds.
    date = time.gmtime(max(seconds, 315532800))[:6]
    partial = target + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for path in files:
            name = os.path.basename(path)
            entry = zipfile.ZipInfo(folder + "/" + name, date_time=date)
            entry.create_system = 3  # Unix, for the permissions below
            runnable = name.endswith((".exe", ".cmd"))
            entry.external_attr = (0o100755 if runnable else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as content:
                archive.writestr(entry, content.read(), compresslevel=9)
    os.replace(partial, target)


if __name__ == "__main__":
    main()
