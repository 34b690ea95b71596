#!/usr/bin/env python3
"""A tablet written from the protocol's description alone, on the python3-websockets client: two
tablets log in to the server on 127.0.0.1, the second seizes the session, pauses the show and sets
the volume; every reply and push is checked byte for byte as the indented JSON text the server
sends. Prints "ok" and exits 0 when all held; else the first difference on stderr and exit 1.

usage: tablet_blackbox.py <port> <user> <password>
"""
import asyncio
import json
import sys

import websockets

TIMEOUT = 15


class Mismatch(Exception):
    pass


def text_of(message):
    """The text the server writes for a JSON object: keys sorted, four spaces, a closing newline."""
    return json.dumps(message, indent=4, sort_keys=True, ensure_ascii=False) + "\n"


def request(name, ident, params=None):
    message = {"ZorvaneMsg": name, "identificationID": ident}
    if params is not None:
        message["params"] = params
    return json.dumps(message)


async def receive(socket, what):
    try:
        return await asyncio.wait_for(socket.recv(), TIMEOUT)
    except asyncio.TimeoutError:
        raise Mismatch("nothing came for " + what)


def same(got, expected, what):
    wanted = text_of(expected)
    if got != wanted:
        raise Mismatch("%s:\n got %r\nwanted %r" % (what, got, wanted))


async def login(socket, user, password, device, ident, seize=False):
    await socket.send(request("ZorvaneMsg_Authentication", ident,
                              {"username": user, "password": password, "deviceid": device, "ip": "10.9.8.7",
                               "seize": seize}))
    return await receive(socket, "the login " + ident)


async def run(port, user, password):
    url = "ws://127.0.0.1:%d" % port
    common = {"protocolVersion": "1.0", "productName": "Zorvane Vox", "showPreediting": True, "showUpdate": True}
    async with websockets.connect(url) as first:
        wrong = await login(first, user, password + "x", "tab-A", "a-0")
        same(wrong, {"ZorvaneMsg": "ZorvaneMsg_Authentication", "identificationID": "a-0", "code": 0,
                     "data": dict(common, error=1, msg="密码错误")}, "a wrong password")
        unknown = await login(first, user + "?", password, "tab-A", "a-1")
        same(unknown, {"ZorvaneMsg": "ZorvaneMsg_Authentication", "identificationID": "a-1", "code": 0,
                       "data": dict(common, error=3, msg="用户名错误")}, "an unknown user")

        welcome = json.loads(await login(first, user, password, "tab-A", "a-2"))
        data = welcome.get("data", {})
        if welcome.get("code") != 1 or welcome.get("identificationID") != "a-2":
            raise Mismatch("the login was refused: %r" % welcome)
        members = {"serverName", "playUrl", "protocolVersion", "productName", "showPreediting", "showUpdate",
                   "supportMode"}
        if set(data) != members:
            raise Mismatch("the welcome's members are %r" % sorted(data))
        for key, value in common.items():
            if data[key] != value:
                raise Mismatch("the welcome's %s is %r" % (key, data[key]))
        if data["serverName"] != "ZorvaneServer" or not isinstance(data["supportMode"], int):
            raise Mismatch("the welcome names %r, mode %r" % (data["serverName"], data["supportMode"]))
        # The preview stream is for this connection's own address, never the "ip" the tablet named
        if "10.9.8.7" in data["playUrl"]:
            raise Mismatch("the preview stream goes to the named address: " + data["playUrl"])

        # A heartbeat without parameters gets no reply: the next text is the next request's
        await first.send(request("ZorvaneMsg_HeartBeat", "h-0"))
        await first.send(request("ZorvaneMsg_HeartBeat", "h-1", {"deviceid": "tab-A"}))
        same(await receive(first, "the heartbeat"),
             {"ZorvaneMsg": "ZorvaneMsg_HeartBeat", "identificationID": "h-1", "code": 1, "data": {"deviceid": "tab-A"}},
             "the heartbeat's reply")

        async with websockets.connect(url) as second:
            # A request before the login is not answered; the refusal names the current tablet
            await second.send(request("ZorvaneMsg_Pause", "b-early"))
            busy = await login(second, user, password, "tab-B", "b-1")
            same(busy, {"ZorvaneMsg": "ZorvaneMsg_Authentication", "identificationID": "b-1", "code": 0,
                        "data": dict(common, error=2, msg="已有用户连接", deviceid="tab-A")}, "a second tablet")

            seized = json.loads(await login(second, user, password, "tab-B", "b-2", seize=True))
            if seized.get("code") != 1:
                raise Mismatch("the seize was refused: %r" % seized)
            same(await receive(first, "the disconnect push"),
                 {"ZorvaneMsg": "ZorvaneMsg_DisconnectWebSocket", "code": 1, "data": {"deviceid": "tab-B", "discode": 3}},
                 "the push to the seized tablet")
            try:
                await asyncio.wait_for(first.wait_closed(), TIMEOUT)
            except asyncio.TimeoutError:
                raise Mismatch("the seized tablet's connection stays open")

            await second.send(request("ZorvaneMsg_Pause", "b-3"))
            same(await receive(second, "the pause"),
                 {"ZorvaneMsg": "ZorvaneMsg_Pause", "identificationID": "b-3", "code": 1}, "the pause's reply")
            await second.send(request("ZorvaneMsg_Volume", "b-4", {"volume": 30}))
            same(await receive(second, "the volume"),
                 {"ZorvaneMsg": "ZorvaneMsg_Volume", "identificationID": "b-4", "code": 1, "data": {"volume": 30}},
                 "the volume's reply")
            # The program's own change comes back as a push, without an identification
            while True:
                pushed = await receive(second, "the volume push")
                if json.loads(pushed).get("ZorvaneMsg") == "ZorvaneMsg_Volume":
                    break
            same(pushed, {"ZorvaneMsg": "ZorvaneMsg_Volume", "code": 1, "data": {"volume": 30}}, "the volume push")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        asyncio.run(run(int(sys.argv[1]), sys.argv[2], sys.argv[3]))
    except (Mismatch, OSError, websockets.exceptions.WebSocketException) as failure:
        print("tablet: %s" % failure, file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
