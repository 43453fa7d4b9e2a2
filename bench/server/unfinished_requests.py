#!/usr/bin/env python3
"""Holds COUNT unfinished requests of SIZE bytes open on a server and prints its RSS.

    unfinished_requests.py PORT PID COUNT SIZE line|body

"line": a GET whose request line starts as the game's UPLOAD_MAP and never ends;
"body": a POST of the same as a form, announcing SIZE bytes of body and sending all but the
last one.
Prints: "<answered 503> <other answers> <RSS before kB> <RSS held kB> <RSS after close kB>".
"""
import socket
import sys
import threading
import time


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    port, pid, count, size, kind = (int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]),
                                    int(sys.argv[4]), sys.argv[5])
    envelope = b"%7B%22cmd%22:%22UPLOAD_MAP%22,%22param%22:%7B%22data%22:%7B%22x%22:%5B"
    if kind == "line":
        head = b"GET /?data=" + envelope
        payload = head + b"1," * ((size - len(head)) // 2)
    else:
        body = b"data=" + envelope
        body += b"1," * ((size - len(body)) // 2)
        payload = (b"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: %d\r\n\r\n" % (len(body) + 1)) + body
    before = rss_kb(pid)
    socks = []
    answers = [b""] * count

    def feed(i):
        s = socket.create_connection(("127.0.0.1", port))
        socks.append(s)
        try:
            s.sendall(payload)
        except OSError:
            pass  # refused and closed early
        s.settimeout(0.5)
        try:
            answers[i] = s.recv(64)
        except OSError:
            pass

    threads = [threading.Thread(target=feed, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    # Let the server take in what is still in the socket buffers.
    held, last = 0, -1
    for _ in range(50):
        held = rss_kb(pid)
        if held == last:
            break
        last = held
        time.sleep(0.1)
    for s in socks:
        s.close()
    time.sleep(0.5)
    after = rss_kb(pid)
    refused = sum(1 for a in answers if a.startswith(b"HTTP/1.1 503"))
    other = sum(1 for a in answers if a and not a.startswith(b"HTTP/1.1 503"))
    print(refused, other, before, held, after)


main()
