"""The endpoints the client asks before anybody signs in, and the sinks of what it reports.

  GET  /api/appinit                 {"country": id, "ip": ..}: the country the platform places the caller in
  GET  /api/v1/get/company?country_id=N
                                    {"name", "email"} of the company serving that country
  GET  /api/v1/versions/{platform}  {"isSuccessful", "result": {"version", "min_version"}}
  GET  /api/lang/routes             {"isSuccessful", "result": [{"name", "locale_name", "title"}, ..]}
  GET  /api/lang/route-translations?groups[]=..&route=R
                                    {"isSuccessful", "result": {"version", "expired", R: {key: text}}};
                                    304 with no body when "if-modified-since" names the current version
  GET  /alternative/{n}/data.json.enc
                                    the alternative API addresses, enciphered: nonce (12 bytes), AES-256-GCM
                                    cipher text and tag of {"addresses": [..]} under ALTERNATIVE_KEY
  POST /api/v1/events               the analytics sink: every batch is kept
  POST /2/httpapi                   the product-analytics sink: {"api_key", "events"} batches are kept
  POST /api/v1/statistics           the statistics sink: every report is kept

The configuration answer itself is configuration.py's; its fault switch is here ("configuration").

Control (both ports):
  GET  /_demo/startup   {"faults", "hits", "sinks": {"events", "amplitude", "statistics"}, "alternatives",
                         "translations_version"}
  POST /_demo/startup   {"reset": true} | {"faults": {endpoint: "error" | "empty" | "garbage" | "drop" | null}}
                        | {"alternatives": {n: [address, ..] | "garbage" | null}}
                        | {"translations_version": text} | {"country": id}
Endpoint names: configuration, mirror, appinit, company, versions, routes, route-translations, alternative,
events, amplitude, statistics. "hits" counts the requests of each endpoint since the last reset.
"""

import json
import os

from aiohttp import web
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

from .faults import DroppedConnection

# The key of the alternative list in tests and the demo (hex; the client's setting holds the same).
ALTERNATIVE_KEY = "5a7572657265642d64656d6f2d616c7465726e61746976652d6b65792d303031"
FAULT_MODES = ("error", "empty", "garbage", "drop")
LANGUAGES = (
    {"name": "en", "locale_name": "en_US", "title": "English"},
    {"name": "de", "locale_name": "de_DE", "title": "Deutsch"},
    {"name": "pt", "locale_name": "pt_PT", "title": "Português"},
    {"name": "ar", "locale_name": "ar_AE", "title": "العربية"},
)
COMPANIES = {194: {"name": "Demo Trading Ltd", "email": "support@demo-trading.test"}}


def encipher(text, key_hex=ALTERNATIVE_KEY):
    nonce = os.urandom(12)
    return nonce + AESGCM(bytes.fromhex(key_hex)).encrypt(nonce, text.encode("utf-8"), None)


class Startup:
    def __init__(self):
        self.reset()

    def reset(self):
        self.faults = {}
        self.hits = {}
        self.sinks = {"events": [], "amplitude": [], "statistics": []}
        # Location index -> list of addresses, or "garbage" (bytes that do not decipher); absent: 404.
        self.alternatives = {}
        self.translations_version = "1"
        self.country = 194


def fault_answer(request, mode):
    if mode == "drop":
        request.transport.abort()
        raise DroppedConnection()
    if mode == "error":
        return web.json_response({"message": "the service failed"}, status=500)
    if mode == "empty":
        return web.Response(status=200, body=b"")
    return web.Response(status=200, text="<html>not json</html>", content_type="text/html")


def faulty(startup, name, handler):
    async def serve(request):
        startup.hits[name] = startup.hits.get(name, 0) + 1
        mode = startup.faults.get(name)
        if mode:
            return fault_answer(request, mode)
        return await handler(request)

    return serve


def add_routes(app, state):
    startup = Startup()
    state.startup = startup

    async def appinit(request):
        return web.json_response({"country": startup.country, "ip": request.remote})

    async def company(request):
        try:
            country = int(request.query.get("country_id", ""))
        except ValueError:
            return web.json_response({"message": "country_id is missing"}, status=400)
        found = COMPANIES.get(country)
        if found is None:
            return web.json_response({"message": "no company serves that country"}, status=404)
        return web.json_response(found)

    async def versions(request):
        return web.json_response({"isSuccessful": True, "result": {"platform": request.match_info["platform"],
                                                                   "version": "3529.10.7821", "min_version": "1.0.0"}})

    async def routes(_request):
        return web.json_response({"isSuccessful": True, "result": list(LANGUAGES)})

    async def route_translations(request):
        route = request.query.get("route", "")
        if route not in [language["name"] for language in LANGUAGES]:
            return web.json_response({"isSuccessful": False, "message": "unknown route"}, status=404)
        version = startup.translations_version
        if request.headers.get("if-modified-since") == version:
            return web.Response(status=304)
        groups = request.query.getall("groups[]", [])
        table = {"desktop.demo.greeting": "Hello from %s" % route,
                 "desktop.demo.groups": ",".join(groups)}
        return web.json_response({"isSuccessful": True,
                                  "result": {"version": version, "expired": False, route: table}})

    async def alternative(request):
        entry = startup.alternatives.get(request.match_info["index"])
        if entry is None:
            return web.json_response({"message": "no such list"}, status=404)
        if entry == "garbage":
            return web.Response(body=os.urandom(64), content_type="application/octet-stream")
        body = encipher(json.dumps({"addresses": entry}))
        return web.Response(body=body, content_type="application/octet-stream")

    def sink(name):
        async def keep(request):
            text = await request.text()
            try:
                startup.sinks[name].append(json.loads(text))
            except ValueError:
                startup.sinks[name].append(text)
            return web.json_response({"isSuccessful": True})

        return keep

    table = (
        ("GET", "/api/appinit", "appinit", appinit),
        ("GET", "/api/v1/get/company", "company", company),
        ("GET", "/api/v1/versions/{platform}", "versions", versions),
        ("GET", "/api/lang/routes", "routes", routes),
        ("GET", "/api/lang/route-translations", "route-translations", route_translations),
        ("GET", "/alternative/{index}/data.json.enc", "alternative", alternative),
        ("POST", "/api/v1/events", "events", sink("events")),
        ("POST", "/2/httpapi", "amplitude", sink("amplitude")),
        ("POST", "/api/v1/statistics", "statistics", sink("statistics")),
    )
    for method, path, name, handler in table:
        app.router.add_route(method, path, faulty(startup, name, handler))

    async def control(request):
        if request.method == "POST":
            wanted = await request.json()
            if wanted.get("reset"):
                startup.reset()
            for name, mode in (wanted.get("faults") or {}).items():
                if mode in FAULT_MODES:
                    startup.faults[name] = mode
                else:
                    startup.faults.pop(name, None)
            for index, entry in (wanted.get("alternatives") or {}).items():
                if entry is None:
                    startup.alternatives.pop(str(index), None)
                else:
                    startup.alternatives[str(index)] = entry
            if "translations_version" in wanted:
                startup.translations_version = str(wanted["translations_version"])
            if "country" in wanted:
                startup.country = wanted["country"]
        return web.json_response({"faults": startup.faults, "hits": startup.hits, "sinks": startup.sinks,
                                  "alternatives": startup.alternatives,
                                  "translations_version": startup.translations_version})

    state.control_routes.append(("GET", "/_demo/startup", control))
    state.control_routes.append(("POST", "/_demo/startup", control))
