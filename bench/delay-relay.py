#!/usr/bin/env python3
"""A line with latency, for ssh's ProxyCommand: joins standard input and output to HOST:PORT and
hands on every byte DELAY milliseconds after it arrived, in each direction, so that a round trip
takes twice DELAY more. Bytes that arrive together leave together: it delays, it does not queue.

The kernel of the bench machines has no netem for tc, so the latency is made here, in one thread
(threads would wait for each other's turn at Python's lock, which adds latency of its own).
Usage: delay-relay.py DELAY-MS HOST PORT
"""
import collections
import os
import selectors
import socket
import sys
import time


class Direction:
    """Bytes read from one end, held until they are due at the other."""

    def __init__(self, read, write, finish):
        self.read, self.write, self.finish = read, write, finish
        self.pending = collections.deque()  # (due, chunk); an empty chunk is the end
        self.open = True


def main():
    delay = float(sys.argv[1]) / 1000
    peer = socket.create_connection((sys.argv[2], int(sys.argv[3])))
    peer.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    stdin, stdout = sys.stdin.fileno(), sys.stdout.fileno()

    def toStdout(chunk):
        while chunk:
            chunk = chunk[os.write(stdout, chunk):]

    def endPeer():
        try:
            peer.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    out = Direction(lambda: os.read(stdin, 1 << 16), peer.sendall, endPeer)
    back = Direction(lambda: peer.recv(1 << 16), toStdout, lambda: os.close(stdout))
    selector = selectors.DefaultSelector()
    selector.register(stdin, selectors.EVENT_READ, out)
    selector.register(peer, selectors.EVENT_READ, back)

    # The server's end of the line, handed on, ends the relay: ssh has ended its side by then.
    while back.open or back.pending:
        now = time.monotonic()
        for direction in (out, back):
            while direction.pending and direction.pending[0][0] <= now:
                chunk = direction.pending.popleft()[1]
                try:
                    if chunk:
                        direction.write(chunk)
                    else:
                        direction.finish()
                except OSError:
                    direction.pending.clear()
        if not back.open and not back.pending:
            break
        dues = [d.pending[0][0] for d in (out, back) if d.pending]
        timeout = max(0.0, min(dues) - time.monotonic()) if dues else None
        for key, _ in selector.select(timeout):
            direction = key.data
            try:
                chunk = direction.read()
            except OSError:
                chunk = b""
            direction.pending.append((time.monotonic() + delay, chunk))
            if not chunk:
                direction.open = False
                selector.unregister(key.fileobj)


if __name__ == "__main__":
    main()
