"""The platform's websocket API on "/echo/websocket" (permessage-deflate when the client offers it).

On connect the socket gets "front" with a session id of its own, then a "timeSync" with the server time
in milliseconds every period. "authenticate" is answered with "authenticated": true (and a client session
id) for the session token of an account (accounts.py), false (with a reason) for any other token or while
refusing; the socket then acts for that account. "setOptions" with {"sendResults": true} asks for a
"result" acknowledgement of every later "sendMessage", "subscribeMessage" and "unsubscribeMessage" of the
socket; without it none is sent, refusals included. A request is answered with the answer a test
registered for its wire name, else with the one its module computes from the request's body and the
socket's account, else not at all. Subscriptions are kept per socket under the wire name the client sent
("microservice.name" or the name alone), with their routing filters. A push goes to the sockets with a
subscription of its wire name whose routing filters all equal the push's routing values (a number matches
its decimal text); a subscription without filters takes every push of its name. Every envelope received
stays in the log. The sockets join the others of the platform, so /_demo/ws/push, ping and close reach
them too.

POST /_demo/wsapi          settings, each optional:
                           {"time_sync_period_ms": 1000, "time_sync": "normal" | "silent" | "bad",
                            "time_offset_ms": 0, "authenticate": "accept" | "refuse",
                            "drop": ["name", ...], "drop_count": {"name": n}, "delay_ms": {"name": ms},
                            "fail": {"name": "reason"}, "reset": true}
                           names are wire names, of requests or of subscriptions; "bad" pushes a "timeSync"
                           whose value is not a number; "drop" leaves every request of the name unanswered
                           and unacknowledged, "drop_count" the next n of them; "fail" acknowledges with
                           success false and answers nothing
GET  /_demo/wsapi          the settings, the open sockets and their sessions
POST /_demo/wsapi/answer   {"request": "get-x", "answer": "x", "msg": {...}, "status": 2000,
                            "microserviceName": ""}
                           registers the answer of a request (its wire name, microservice prefix included)
POST /_demo/wsapi/push     {"name": "quote", "microserviceName": "", "msg": {...}, "routing": {...},
                            "all": false}
                           to the subscribed sockets (every socket with "all"); the routing values are
                           "routing" when given, else the members of "msg"; answers {"sockets": n}
GET  /_demo/wsapi/subscriptions
                           {"subscriptions": [{"session": .., "request_id": .., "name": ..,
                                               "routingFilters": .., "params": ..}]}
"""

import asyncio
import itertools
import json
import time

from aiohttp import WSMsgType, web

from .answers import OK

PATH = "/echo/websocket"
FRONT = "demo-front-1"

DEFAULTS = {
    "time_sync_period_ms": 1000,
    "time_sync": "normal",
    "time_offset_ms": 0,
    "authenticate": "accept",
    "drop": [],
    "drop_count": {},
    "delay_ms": {},
    "fail": {},
}


def wire_name(microservice, name):
    return "%s.%s" % (microservice, name) if microservice else name


def _same(wanted, value):
    if isinstance(wanted, bool) or isinstance(value, bool):
        return wanted is value
    if isinstance(wanted, str) and isinstance(value, int):
        return wanted == str(value)
    if isinstance(value, str) and isinstance(wanted, int):
        return value == str(wanted)
    return wanted == value


def routes_to(filters, values):
    """Whether a subscription with these routing filters takes a push with these routing values."""
    if not filters:
        return True
    if not isinstance(filters, dict) or not isinstance(values, dict):
        return False
    return all(key in values and _same(wanted, values[key]) for key, wanted in filters.items())


class Connection:
    """One API socket: its session, account, subscriptions, whether it asked for acknowledgements, and a
    lock that keeps its sends whole."""

    def __init__(self, socket, session_id):
        self.socket = socket
        self.session_id = session_id
        self.account = None
        self.send_results = False
        self.subscriptions = {}
        self.send_lock = asyncio.Lock()

    async def send(self, state, envelope):
        text = json.dumps(envelope, separators=(",", ":"))
        async with self.send_lock:
            if self.socket.closed:
                return
            await self.socket.send_str(text)
        state.log.frame(PATH, "out", "text", text)

    async def acknowledge(self, state, request_id, reason=None):
        if not self.send_results:
            return
        msg = {"success": True} if reason is None else {"success": False, "reason": reason}
        await self.send(state, {"name": "result", "request_id": request_id, "msg": msg})


class Api:
    def __init__(self):
        self.settings = json.loads(json.dumps(DEFAULTS))
        self.answers = {}
        self.connections = set()
        self.sessions = itertools.count(1)

    def server_time_ms(self):
        return int(time.time() * 1000) + int(self.settings["time_offset_ms"])

    def dropped(self, name):
        """Whether the fault switches leave this request or subscription unanswered; counts it against
        "drop_count"."""
        if name in self.settings["drop"]:
            return True
        left = self.settings["drop_count"].get(name, 0)
        if left > 0:
            self.settings["drop_count"][name] = left - 1
            return True
        return False


def _wire_name(msg):
    return str(msg.get("name", "")) if isinstance(msg, dict) else ""


async def _answer_request(state, api, connection, request_id, msg):
    name = _wire_name(msg)
    settings = api.settings
    if api.dropped(name):
        return
    delay = settings["delay_ms"].get(name, 0)
    if delay:
        await asyncio.sleep(delay / 1000)
    if name in settings["fail"]:
        await connection.acknowledge(state, request_id, settings["fail"][name])
        return
    await connection.acknowledge(state, request_id)
    registered = api.answers.get(name)
    computed = state.requests.get(name)
    if registered:
        envelope = {"name": registered["answer"], "request_id": request_id, "msg": registered.get("msg"),
                    "status": int(registered.get("status", OK))}
        if registered.get("microserviceName"):
            envelope["microserviceName"] = registered["microserviceName"]
    elif computed:
        answer_name, compute = computed
        status, answer = compute(connection.account, msg.get("body"))
        envelope = {"name": answer_name, "request_id": request_id, "msg": answer, "status": status}
    else:
        return
    await connection.send(state, envelope)


async def _authenticate(state, api, connection, envelope):
    msg = envelope.get("msg") if isinstance(envelope.get("msg"), dict) else {}
    account = state.accounts.by_token(msg.get("ssid")) if api.settings["authenticate"] == "accept" else None
    answer = {"name": "authenticated", "msg": account is not None}
    if account is not None:
        connection.account = account
        answer["client_session_id"] = "client-%s" % connection.session_id
    else:
        answer["reason"] = {"code": "invalid_ssid"}
    await connection.send(state, answer)


async def _time_sync(state, api, connection):
    while not connection.socket.closed:
        await asyncio.sleep(max(10, int(api.settings["time_sync_period_ms"])) / 1000)
        mode = api.settings["time_sync"]
        if mode == "silent":
            continue
        value = "soon" if mode == "bad" else api.server_time_ms()
        await connection.send(state, {"name": "timeSync", "msg": value})


async def _subscription(state, api, connection, kind, request_id, msg):
    name = _wire_name(msg)
    if api.dropped(name):
        return
    if name in api.settings["fail"]:
        await connection.acknowledge(state, request_id, api.settings["fail"][name])
        return
    if kind == "subscribeMessage":
        params = msg.get("params")
        filters = params.get("routingFilters") if isinstance(params, dict) else None
        connection.subscriptions[request_id] = {"name": name, "routingFilters": filters, "params": params}
    else:
        connection.subscriptions.pop(request_id, None)
    await connection.acknowledge(state, request_id)


async def _handle(state, api, connection, text):
    try:
        envelope = json.loads(text)
    except ValueError:
        return
    if not isinstance(envelope, dict):
        return
    kind = envelope.get("name")
    request_id = envelope.get("request_id", "")
    msg = envelope.get("msg")
    if kind == "authenticate":
        await _authenticate(state, api, connection, envelope)
    elif kind == "setOptions" and isinstance(msg, dict) and "sendResults" in msg:
        connection.send_results = msg["sendResults"] is True
    elif kind == "sendMessage" and isinstance(msg, dict):
        # Answers may take their time: each runs apart, so a later request can be answered first.
        asyncio.ensure_future(_answer_request(state, api, connection, request_id, msg))
    elif kind in ("subscribeMessage", "unsubscribeMessage") and isinstance(msg, dict):
        await _subscription(state, api, connection, kind, request_id, msg)


async def push_event(state, name, microservice, msg, routing=None, status=None, everyone=False, account=None):
    """Sends an event to the sockets subscribed to its wire name whose routing filters take the routing
    values (`routing` when given, else the members of `msg`; every socket with `everyone`), only those
    logged in with `account` when one is given; answers how many sockets it went to."""
    envelope = {"name": name, "msg": msg}
    if microservice:
        envelope["microserviceName"] = microservice
    if status is not None:
        envelope["status"] = int(status)
    wire = wire_name(microservice, name)
    values = msg if routing is None else routing
    sent = 0
    for connection in list(state.wsapi.connections):
        if account is not None and connection.account is not account:
            continue
        taken = any(entry["name"] == wire and routes_to(entry["routingFilters"], values)
                    for entry in connection.subscriptions.values())
        if taken or everyone:
            await connection.send(state, envelope)
            sent += 1
    return sent


def add_routes(app, state):
    api = Api()
    # Other modules push their events through the API's sockets.
    state.wsapi = api

    async def serve(request):
        socket = web.WebSocketResponse(compress=True, autoping=True)
        await socket.prepare(request)
        socket.demo_transport = request.transport
        connection = Connection(socket, "session-%d" % next(api.sessions))
        api.connections.add(connection)
        state.sockets.add(socket)
        await connection.send(state, {"name": "front", "msg": FRONT, "session_id": connection.session_id})
        ticker = asyncio.ensure_future(_time_sync(state, api, connection))
        try:
            async for message in socket:
                if message.type != WSMsgType.TEXT:
                    continue
                state.log.frame(PATH, "in", "text", message.data)
                await _handle(state, api, connection, message.data)
        finally:
            ticker.cancel()
            api.connections.discard(connection)
            state.sockets.discard(socket)
        if hasattr(socket, "demo_answered"):
            await socket.demo_answered.wait()
        elif socket.close_code is not None:
            state.log.frame(PATH, "in", "close", str(socket.close_code))
        await socket.close()
        return socket

    async def settings(request):
        if request.method == "POST":
            wanted = await request.json()
            if wanted.get("reset"):
                api.settings = json.loads(json.dumps(DEFAULTS))
                api.answers.clear()
            for key in DEFAULTS:
                if key in wanted:
                    api.settings[key] = wanted[key]
        return web.json_response({"settings": api.settings, "test_ssid": state.accounts.test_token(),
                                  "sessions": sorted(c.session_id for c in api.connections)})

    async def answer(request):
        wanted = await request.json()
        api.answers[str(wanted["request"])] = wanted
        return web.json_response({"answers": sorted(api.answers)})

    async def push(request):
        wanted = await request.json()
        sent = await push_event(state, str(wanted["name"]), wanted.get("microserviceName") or "", wanted.get("msg"),
                                routing=wanted.get("routing"), everyone=bool(wanted.get("all")),
                                status=wanted.get("status"))
        return web.json_response({"sockets": sent})

    async def subscriptions(_request):
        listed = []
        for connection in sorted(api.connections, key=lambda c: c.session_id):
            for request_id, entry in connection.subscriptions.items():
                listed.append({"session": connection.session_id, "request_id": request_id, **entry})
        return web.json_response({"subscriptions": listed})

    app.router.add_get(PATH, serve)
    state.control_routes.append(("GET", "/_demo/wsapi", settings))
    state.control_routes.append(("POST", "/_demo/wsapi", settings))
    state.control_routes.append(("POST", "/_demo/wsapi/answer", answer))
    state.control_routes.append(("POST", "/_demo/wsapi/push", push))
    state.control_routes.append(("GET", "/_demo/wsapi/subscriptions", subscriptions))
