"""Configuration-style JSON answers of the platform's bootstrap endpoints.

"/api/configuration" names this platform, as the host and port the request came to, in the members the
client's configuration reader takes from "result": "trading_cluster_api" {"host", "port", "protocol"}
(the HTTPS API), "trading_cluster_websocket" {"host", "port", "protocol"} (the websocket API, on its usual
path), "auth_api" (the authorisation base address) and "resources_endpoint" (the file store). Its fault
switch is startup.py's "configuration". "/mirror/api/configuration" gives the same answer as an alternative
API address would ("https://127.0.0.1:PORT/mirror/"), with the fault switch "mirror".
"""

from aiohttp import web

from .startup import fault_answer


def add_routes(app, state):
    def switched(name, handler):
        async def serve(request):
            if state.startup is not None:
                state.startup.hits[name] = state.startup.hits.get(name, 0) + 1
                mode = state.startup.faults.get(name)
                if mode:
                    return fault_answer(request, mode)
            return await handler(request)

        return serve

    async def configuration(request):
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

    app.router.add_get("/api/configuration", switched("configuration", configuration))
    app.router.add_get("/mirror/api/configuration", switched("mirror", configuration))
    app.router.add_get("/api/version", version)
    app.router.add_get("/", home)
