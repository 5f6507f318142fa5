"""Cacheable answers with validators.

/cache/etag/{name}          ETag of the resource's version, "Cache-Control: no-cache"; 304 on a match
/cache/modified/{name}      Last-Modified of the resource's version, "max-age=0"; 304 when not newer
/cache/fresh/{name}         "max-age=3600"
/cache/private/{name}       "private, max-age=3600"
/cache/no-store/{name}      "NO-STORE" after other directives
/cache/missing/{name}       404 with "max-age=3600"
/cache/user/{name}          "max-age=3600", the body names the "user" cookie
/_demo/cache/bump/{name}    a new version of the resource (control)
"""

import email.utils

from aiohttp import web

BASE_TIME = 1_600_000_000


def add_routes(app, state):
    versions = state.cache_versions

    def version(request):
        return versions.get(request.match_info["name"], 1)

    def body(request):
        return "%s version %d\n" % (request.match_info["name"], version(request))

    async def etag(request):
        tag = '"%s-%d"' % (request.match_info["name"], version(request))
        headers = {"ETag": tag, "Cache-Control": "no-cache"}
        if request.headers.get("If-None-Match") == tag:
            return web.Response(status=304, headers=headers)
        return web.Response(text=body(request), headers=headers)

    async def modified(request):
        stamp = BASE_TIME + 86400 * version(request)
        headers = {"Last-Modified": email.utils.formatdate(stamp, usegmt=True), "Cache-Control": "max-age=0"}
        since = request.headers.get("If-Modified-Since")
        if since:
            parsed = email.utils.parsedate_to_datetime(since)
            if parsed and parsed.timestamp() >= stamp:
                return web.Response(status=304, headers=headers)
        return web.Response(text=body(request), headers=headers)

    def fixed(cache_control, status=200):
        async def handler(request):
            return web.Response(status=status, text=body(request), headers={"Cache-Control": cache_control})
        return handler

    async def user(request):
        return web.Response(text="for %s\n" % request.cookies.get("user", "nobody"),
                            headers={"Cache-Control": "max-age=3600"})

    async def bump(request):
        name = request.match_info["name"]
        versions[name] = versions.get(name, 1) + 1
        return web.json_response({"name": name, "version": versions[name]})

    app.router.add_get("/cache/etag/{name}", etag)
    app.router.add_get("/cache/modified/{name}", modified)
    app.router.add_get("/cache/fresh/{name}", fixed("max-age=3600"))
    app.router.add_get("/cache/private/{name}", fixed("private, max-age=3600"))
    app.router.add_get("/cache/no-store/{name}", fixed("max-age=3600, NO-STORE"))
    app.router.add_get("/cache/missing/{name}", fixed("max-age=3600", status=404))
    app.router.add_get("/cache/user/{name}", user)
    state.control_routes.append(("POST", "/_demo/cache/bump/{name}", bump))
