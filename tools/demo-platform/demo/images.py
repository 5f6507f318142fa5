"""Image files for the client's image loading.

/images/{path}               the file at that path under the image folder, cacheable for an hour; 404 when the
                             folder has no such file
/_demo/images/folder         {"folder": path} sets the image folder (control)
"""

import os

from aiohttp import web


def add_routes(app, state):
    state.image_folder = None

    async def image(request):
        folder = state.image_folder
        if not folder:
            raise web.HTTPNotFound()
        root = os.path.realpath(folder)
        path = os.path.realpath(os.path.join(root, request.match_info["path"]))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            raise web.HTTPNotFound()
        with open(path, "rb") as source:
            body = source.read()
        return web.Response(body=body, content_type="application/octet-stream",
                            headers={"Cache-Control": "max-age=3600"})

    async def set_folder(request):
        wanted = await request.json()
        state.image_folder = wanted.get("folder") or None
        return web.json_response({"folder": state.image_folder})

    app.router.add_get("/images/{path:.+}", image)
    state.control_routes.append(("POST", "/_demo/images/folder", set_folder))
