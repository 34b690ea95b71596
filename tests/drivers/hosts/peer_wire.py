#!/usr/bin/env python3
"""A group peer written from the wire's description alone: it opens the three sockets of a
connection to a host with the group key's challenge, sends request frames for 10006 and 10950
and command 5 on the command socket, and checks the reply frames byte for byte. Then it shows
that a wrong key's mac closes the socket. Standard library only; 127.0.0.1 only.

usage: peer_wire.py <port> <group key> <pack bytes of 10950's argument, hex> <relationship pack, hex>
       peer_wire.py attack <case> <port> <group key> [<relationship pack, hex>]

The attack cases hold a key and misbehave; each prints what the host did:
  huge-list      a reply frame whose list claims 2^31-1 entries, then a request that must be answered
  huge-bytes     a command frame whose byte array claims 2^31-1 bytes, then a request
  no-delimiter   128 MiB without a frame delimiter: the host must close before taking it all
  half-open      a command socket alone, 8 MiB sent to it: the host must close it in time
  unrelated      a request and a command before any relationship: refused; answered after one
"""
import base64
import hashlib
import hmac
import os
import socket
import struct
import sys

HOST = "127.0.0.1"


def qstring(text):
    data = text.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def qbytes(data):
    return struct.pack(">I", len(data)) + data


def record(program):
    # magic, name, address (IPv4), role, program, version, port, held, holder,
    # second address (none), extra text, keep data
    return (struct.pack(">i", 1234) + qstring("python peer") + struct.pack(">bI", 0, 0x7F000001)
            + struct.pack(">i", 2) + qstring(program) + qstring("1.0") + struct.pack(">I", 0)
            + struct.pack(">?", False) + qstring("") + struct.pack(">b", -1) + qstring("")
            + struct.pack(">?", True))


def mac(key, side, kind, nonce_a, nonce_b, record_a, record_b):
    code = hmac.new(key, digestmod=hashlib.sha256)
    code.update(side + str(kind).encode())
    for part in (nonce_a, nonce_b, record_a, record_b):
        code.update(str(len(part)).encode() + b":" + part)
    return code.digest()


def read_line(sock):
    line = b""
    while not line.endswith(b"\n"):
        chunk = sock.recv(1)
        if not chunk:
            raise ConnectionError("closed during the handshake")
        line += chunk
    return line[:-1]


def open_socket(port, key, kind, own, send_key=None, target=b"127.0.0.1:HostA"):
    sock = socket.create_connection((HOST, port), timeout=10)
    nonce = os.urandom(16)
    sock.sendall(b"ZVGROUP 1 %d %s %s %s\n" % (kind, base64.b64encode(nonce), base64.b64encode(own),
                                                base64.b64encode(target)))
    parts = read_line(sock).split(b" ")
    assert parts[0] == b"ZVGROUP" and parts[1] == b"1" and len(parts) == 5, parts
    their_nonce = base64.b64decode(parts[2])
    their_mac = base64.b64decode(parts[3])
    their_record = base64.b64decode(parts[4])
    expected = mac(key, b"acceptor", kind, nonce, their_nonce, their_record, own)
    assert hmac.compare_digest(their_mac, expected), "the host does not hold the key"
    mine = mac(send_key or key, b"connector", kind, their_nonce, nonce, own, their_record)
    sock.sendall(base64.b64encode(mine) + b"\n")
    return sock


def frame(block):
    return base64.b64encode(block) + b"<<"


def request(request_id, handler, pack, poll=False, wait=2000):
    # kind 1, request id, handler id, pack, poll, wait ms, sent-at (ms since midnight)
    return frame(struct.pack(">iii", 1, request_id, handler) + qbytes(pack) + struct.pack(">?i", poll, wait)
                 + struct.pack(">I", 12 * 3600 * 1000))


def read_frames(sock, count):
    buffer = b""
    frames = []
    while len(frames) < count:
        chunk = sock.recv(65536)
        if not chunk:
            raise ConnectionError("closed before the replies")
        buffer += chunk
        while b"<<" in buffer:
            head, buffer = buffer.split(b"<<", 1)
            frames.append(base64.b64decode(head))
    return frames


def build_relation(command, relation):
    # Request -1: build (true) under the host's role; the host answers true
    command.sendall(request(30, -1, relation))
    reply = read_frames(command, 1)[0]
    kind, request_id = struct.unpack(">ii", reply[:8])
    assert kind == 2 and request_id == 30 and reply[8:14] == struct.pack(">Ibb", 1, 0, 1), reply.hex()


def wait_closed(sock, limit):
    """True when the host closes the socket within limit seconds (whatever it sent before)."""
    sock.settimeout(limit)
    try:
        while True:
            if not sock.recv(65536):
                return True
    except (ConnectionResetError, BrokenPipeError):
        return True
    except socket.timeout:
        return False


def attack(case, port, key, relation):
    own = record("PyAttack")
    if case == "half-open":
        command = open_socket(port, key, 0, own)
        command.setblocking(False)
        sent = 0
        block = b"A" * 65536
        # As much as the host takes of 8 MiB; it must not keep the socket
        while sent < 8 * 1024 * 1024:
            try:
                sent += command.send(block)
            except BlockingIOError:
                break
            except (ConnectionResetError, BrokenPipeError):
                break
        command.setblocking(True)
        print("half-open closed" if wait_closed(command, 30) else "half-open kept")
        return 0
    command = open_socket(port, key, 0, own)
    heartbeat = open_socket(port, key, 1, own)
    transfer = open_socket(port, key, 2, own)
    if case == "unrelated":
        command.sendall(request(40, 10950, relation[1]) + frame(struct.pack(">ii", 0, 5) + qbytes(b"")))
        reply = read_frames(command, 1)[0]
        # An invalid QVariant: type 0, null
        print("unrelated refused" if reply[8:13] == struct.pack(">Ib", 0, 1) else "unrelated answered " + reply.hex())
        build_relation(command, relation[0])
        command.sendall(request(41, 10950, relation[1]))
        reply = read_frames(command, 1)[0]
        print("related answered" if reply[8:17] == struct.pack(">Ibi", 2, 0, 42) else "related " + reply.hex())
        return 0
    build_relation(command, relation[0])
    if case == "huge-list":
        # kind 2, request id 7, QVariant list (type 9), not null, 2^31-1 entries
        command.sendall(frame(struct.pack(">iiIbI", 2, 7, 9, 0, 0x7FFFFFFF)))
    elif case == "huge-bytes":
        command.sendall(frame(struct.pack(">iiI", 0, 5, 0x7FFFFFFF)))
    elif case == "no-delimiter":
        try:
            command.sendall(b"A" * (128 * 1024 * 1024))
            print("no-delimiter all sent")
        except (ConnectionResetError, BrokenPipeError):
            pass
        print("no-delimiter closed" if wait_closed(command, 30) else "no-delimiter kept")
        return 0
    command.sendall(request(42, 10950, relation[1]))
    reply = read_frames(command, 1)[0]
    print(case + " survived" if reply[8:17] == struct.pack(">Ibi", 2, 0, 42) else case + " " + reply.hex())
    for sock in (command, heartbeat, transfer):
        sock.close()
    return 0


def main():
    if sys.argv[1] == "attack":
        relation = [bytes.fromhex(part) for part in sys.argv[5].split(",")] if len(sys.argv) > 5 else [b"", b""]
        return attack(sys.argv[2], int(sys.argv[3]), sys.argv[4].encode(), relation)
    port = int(sys.argv[1])
    key = sys.argv[2].encode()
    pack = bytes.fromhex(sys.argv[3])
    own = record("PyPeer")
    command = open_socket(port, key, 0, own)
    heartbeat = open_socket(port, key, 1, own)
    transfer = open_socket(port, key, 2, own)
    # Requests and commands are taken only from a host with a relationship
    build_relation(command, bytes.fromhex(sys.argv[4]))
    command.sendall(request(31, 10006, b"") + request(32, 10950, pack))
    command.sendall(frame(struct.pack(">ii", 0, 5) + qbytes(b"")))
    replies = read_frames(command, 2)
    by_id = {}
    for reply in replies:
        kind, request_id = struct.unpack(">ii", reply[:8])
        assert kind == 2, reply
        by_id[request_id] = reply[8:]
    # QVariant bool: type 1, not null, one byte; then the sent-at time, four bytes
    body = by_id[31]
    assert len(body) == 4 + 1 + 1 + 4, body.hex()
    assert body[:5] == struct.pack(">Ib", 1, 0), body.hex()
    assert body[5] in (0, 1), body.hex()
    print("reply 10006 bool", bool(body[5]))
    # QVariant int: type 2, not null, 42
    body = by_id[32]
    assert body[:9] == struct.pack(">Ibi", 2, 0, 42), body.hex()
    assert len(body) == 13, body.hex()
    print("reply 10950 42")
    for sock in (command, heartbeat, transfer):
        sock.close()

    # A mac made with another key: the host closes the socket and sends no frame
    sock = open_socket(port, key, 0, record("PyWrong"), send_key=b"not-the-key")
    sock.sendall(request(33, 10006, b""))
    sock.settimeout(10)
    data = b""
    try:
        while True:
            chunk = sock.recv(4096)
            if not chunk:
                break
            data += chunk
    except ConnectionResetError:
        pass
    assert data == b"", data
    print("wrong key closed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
