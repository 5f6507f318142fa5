"""Cookies set and read: /cookies/set?cookie=<Set-Cookie value> (repeatable) answers with those headers;
every /cookies/... path answers with the Cookie header it received."""

from aiohttp import web


def add_routes(app, state):
    async def set_cookies(request):
        response = web.json_response({"set": request.query.getall("cookie", [])})
        for value in request.query.getall("cookie", []):
            response.headers.add("Set-Cookie", value)
        return response

    async def echo(request):
        return web.json_response({"cookie": request.headers.get("Cookie", "")})

    app.router.add_get("/cookies/set", set_cookies)
    app.router.add_get("/cookies/{tail:.*}", echo)
    app.router.add_post("/cookies/{tail:.*}", echo)
