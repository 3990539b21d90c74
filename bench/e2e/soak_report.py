#!/usr/bin/env python3
"""Read a wineserver trace (filtered to the lines below) and print, for every reading
the soak named in an event "pxtape-soak pid=... case=... cycle=... gdi=... memory=...",
that reading with the USER handles the process held at that moment: the handles it
allocated (icons, cursors, menus, ...) and the windows it created, less those it freed
and destroyed. Threads belong to the process of their first thread's init reply or of
the thread that created them in its own process.

  soak_report.py SERVER-TRACE
"""

import re
import sys

REPLY = re.compile(r"^([0-9a-f]+): (\w+)\(\) = (\w+)(?: \{ (.*) \})?")
REQUEST = re.compile(r"^([0-9a-f]+): (\w+)\((.*)\)\s*$")
MARKER = re.compile(r'name=L"pxtape-soak ([^"]*)"')


def fields(text):
    return dict(re.findall(r"(\w+)=([^,{}\s]+)", text or ""))


def main(path):
    process_of = {}       # thread id -> process id
    live = {}             # process id -> set of USER handles
    pending = {}          # thread id -> (request, its fields)
    rows = []
    with open(path, errors="replace") as trace:
        for line in trace:
            marker = MARKER.search(line)
            if marker:
                reading = dict(item.split("=", 1) for item in marker.group(1).split())
                reading["user"] = len(live.get(reading["pid"], ()))
                rows.append(reading)
                continue
            reply = REPLY.match(line)
            if reply:
                thread, name, status, rest = reply.groups()
                values = fields(rest)
                request = pending.pop(thread, None)
                if status != "0":
                    continue
                pid = process_of.get(thread)
                if name == "init_first_thread":
                    process_of[values["tid"]] = values["pid"]
                elif name == "new_thread" and request and request[1].get("process") == "ffffffff":
                    if pid:
                        process_of[values["tid"]] = pid
                elif name in ("alloc_user_handle", "create_window") and pid:
                    live.setdefault(pid, set()).add(values["handle"])
                elif name in ("free_user_handle", "destroy_window") and pid and request:
                    live.setdefault(pid, set()).discard(request[1].get("handle"))
                continue
            request = REQUEST.match(line)
            if request:
                thread, name, args = request.groups()
                pending[thread] = (name, fields(args))
    if not rows:
        print("no readings of the soak in the server trace", file=sys.stderr)
        return 1
    print(f"{'case':<22} {'cycle':>5} {'GDI':>7} {'USER':>6} {'memory KB':>10}")
    for row in rows:
        print(f"{row['case']:<22} {row['cycle']:>5} {row['gdi']:>7} {row['user']:>6} "
              f"{int(row['memory']) // 1024:>10}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
