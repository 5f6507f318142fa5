"""Configuration-style JSON answers of the platform's bootstrap endpoints."""

from aiohttp import web


def add_routes(app, state):
    async def configuration(request):
        host = request.host
        return web.json_response({
            "isSuccessful": True,
            "result": {
                "api_host": host,
                "websocket": "wss://%s/echo/websocket" % host,
                "resources_endpoint": host,
                "features": {"demo": "enabled"},
            },
        })

    async def version(_request):
        return web.json_response({"isSuccessful": True, "result": {"version": "1.0.0"}})

    async def home(_request):
        return web.Response(text="demo platform\n")

    app.router.add_get("/api/configuration", configuration)
    app.router.add_get("/api/version", version)
    app.router.add_get("/", home)
