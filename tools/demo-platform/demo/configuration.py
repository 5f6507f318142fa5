"""Configuration-style JSON answers of the platform's bootstrap endpoints.

"/api/configuration" names this platform, as the host and port the request came to, in the members the
client's configuration reader takes from "result": "trading_cluster_api" {"host", "port", "protocol"}
(the HTTPS API), "trading_cluster_websocket" {"host", "port", "protocol"} (the websocket API, on its usual
path), "auth_api" (the authorisation base address) and "resources_endpoint" (the file store). Its fault
switch is startup.py's "configuration".
"""

from aiohttp import web

from .startup import fault_answer


def add_routes(app, state):
    async def configuration(request):
        if state.startup is not None:
            state.startup.hits["configuration"] = state.startup.hits.get("configuration", 0) + 1
            mode = state.startup.faults.get("configuration")
            if mode:
                return fault_answer(request, mode)
        host = request.url.host
        port = request.url.port
        base = "https://%s:%d" % (host, port)
        return web.json_response({
            "isSuccessful": True,
            "result": {
                "trading_cluster_api": {"host": host, "port": port, "protocol": "https"},
                "trading_cluster_websocket": {"host": host, "port": port, "protocol": "wss"},
                "auth_api": base,
                "resources_endpoint": base,
            },
        })

    async def version(_request):
        return web.json_response({"isSuccessful": True, "result": {"version": "1.0.0"}})

    async def home(_request):
        return web.Response(text="demo platform\n")

    app.router.add_get("/api/configuration", configuration)
    app.router.add_get("/api/version", version)
    app.router.add_get("/", home)
