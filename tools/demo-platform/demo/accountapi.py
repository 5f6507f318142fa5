"""The HTTP API paths of the user's account requests and the statistics endpoint: each answers with what
it received, in the platform's answer shape."""

from aiohttp import web

PATHS = (
    "/api/profile/privacy/v2",
    "/api/manager/rate",
    "/api/profile/generate-nicknames",
    "/api/manager/get",
    "/api/support/phones",
    "/api/ticket/list",
    "/api/timezones2",
    "/api/profile/settings",
    "/api/article/list",
    "/log/custom-event",
)


def add_routes(app, state):
    async def echo(request):
        body = await request.text()
        return web.json_response({
            "isSuccessful": True,
            "result": {"method": request.method, "path": request.path, "query": request.query_string,
                       "body": body},
        })

    for path in PATHS:
        app.router.add_get(path, echo)
        app.router.add_post(path, echo)
        # The plain transport appends its data to the path after a slash.
        app.router.add_get(path + "/{data:.*}", echo)
