"""Redirects: /redirect/{n} answers 302 to /redirect/{n-1}, and /redirect/0 with a body."""

from aiohttp import web


def add_routes(app, state):
    async def redirect(request):
        count = int(request.match_info["count"])
        if count <= 0:
            return web.Response(text="arrived\n")
        raise web.HTTPFound("/redirect/%d" % (count - 1))

    app.router.add_get("/redirect/{count:\\d+}", redirect)
