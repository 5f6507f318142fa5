"""Uploads: /upload answers with what it received, multipart parts one by one."""

from aiohttp import web


def add_routes(app, state):
    async def upload(request):
        if request.content_type.startswith("multipart/"):
            parts = []
            reader = await request.multipart()
            while True:
                part = await reader.next()
                if part is None:
                    break
                data = await part.read()
                parts.append({"headers": [[k, v] for k, v in part.headers.items()], "name": part.name,
                              "filename": part.filename, "size": len(data),
                              "data": data.decode("utf-8", "replace")})
            return web.json_response({"parts": parts})
        data = await request.read()
        return web.json_response({"size": len(data), "data": data.decode("utf-8", "replace")})

    app.router.add_post("/upload", upload)
    app.router.add_put("/upload", upload)
