#!/usr/bin/env python3
"""A tablet on another loopback address than the server's: it connects from <local> to the
server's WebSocket on 127.0.0.1, logs in, and reads the preview stream its "playUrl" names, from
<local> as well. The URL must name the address the tablet reached (127.0.0.1), and the stream must
begin with MPEG-TS packets (a sync byte every 188 bytes). Prints "ok <playUrl>" and exits 0;
else the failure on stderr and exit 1.

usage: tablet_preview.py <port> <user> <password> <local address>
"""
import asyncio
import json
import sys
from urllib.parse import urlsplit

import websockets

TIMEOUT = 30
PACKETS = 20


class Failure(Exception):
    pass


async def run(port, user, password, local):
    async with websockets.connect("ws://127.0.0.1:%d" % port, local_addr=(local, 0)) as tablet:
        await tablet.send(json.dumps({"ZorvaneMsg": "ZorvaneMsg_Authentication", "identificationID": "p-1",
                                      "params": {"username": user, "password": password, "deviceid": "tab-far",
                                                 "ip": local, "seize": True}}))
        while True:
            reply = json.loads(await asyncio.wait_for(tablet.recv(), TIMEOUT))
            if reply.get("identificationID") == "p-1":
                break
        if reply.get("code") != 1:
            raise Failure("the login was refused: %r" % reply)
        url = reply.get("data", {}).get("playUrl", "")
        parts = urlsplit(url)
        if parts.scheme != "tcp" or parts.hostname != "127.0.0.1" or not parts.port:
            raise Failure("playUrl %r does not name the server's address 127.0.0.1" % url)
        # The stream starts beside the login's answer: until it listens, the connection is refused
        deadline = asyncio.get_running_loop().time() + TIMEOUT
        while True:
            try:
                reader, writer = await asyncio.wait_for(
                    asyncio.open_connection(parts.hostname, parts.port, local_addr=(local, 0)), TIMEOUT)
                break
            except ConnectionRefusedError:
                if asyncio.get_running_loop().time() > deadline:
                    raise Failure("the stream at %s never listened in %d s" % (url, TIMEOUT))
                await asyncio.sleep(0.2)
        data = b""
        try:
            while len(data) < 188 * PACKETS:
                chunk = await asyncio.wait_for(reader.read(65536), TIMEOUT)
                if not chunk:
                    raise Failure("the stream ended after %d bytes" % len(data))
                data += chunk
        except asyncio.TimeoutError:
            raise Failure("the stream gave %d bytes in %d s" % (len(data), TIMEOUT))
        finally:
            writer.close()
        start = data.find(b"\x47")
        synced = sum(1 for at in range(start, len(data) - 187, 188) if data[at] == 0x47)
        if start < 0 or synced < PACKETS - 1:
            raise Failure("no MPEG-TS packets: %d synced of %d bytes" % (synced, len(data)))
        return url


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        url = asyncio.run(run(int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]))
    except (Failure, OSError, asyncio.TimeoutError, websockets.exceptions.WebSocketException) as failure:
        print("tablet: %s" % failure, file=sys.stderr)
        return 1
    print("ok " + url)
    return 0


if __name__ == "__main__":
    sys.exit(main())
