"""The platform's feature flags, per client category, from data/features.json (tests may read it too).

Each account gets an identity of its own the first time it asks ("demo-identity-<user id>"); an HTTPS
caller without an account gets a fresh one ("demo-identity-anon-<n>"). Every list holds the features of
the category asked for and those without a category, in the file's order, as the platform sends them:
{"name", "status", "version", "category", "params"}; the client decides what each status means for its
user.

Websocket API (wire name: answer name):
  get-features          features         body {"category", "identity"?, "tags"?}: {"features": [..],
                                         "identity": text}; a socket without an account gets status 4000
HTTPS:
  GET /api/v2/features?category=C[&identity=I]
                        {"features": [..], "identity": I or a new one}; an identity this run never gave
                        out is answered 404 {"message": ..}, as the platform forgets old identities

POST /_demo/features/update  {"name", "status", "version"?: 1, "category"?: the file's, "params"?: {}}
                             changes (or adds) that feature for the rest of the run and pushes it as
                             "feature-updated" to the sockets subscribed to it (routing: its category);
                             answers {"sockets": n, "feature": {..}}
GET  /_demo/features         {"features": [..], "identities": [..]}: the state now
POST /_demo/features         {"reset": true}: back to the file's features; identities are forgotten
"""

import copy
import itertools
import json
import os

from aiohttp import web

from . import wsapi
from .answers import OK, member, refused

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "features.json")
UPDATED = "feature-updated"


class Features:
    def __init__(self, path=DATA):
        with open(path, encoding="utf-8") as data:
            self.data = json.load(data)
        self.reset()

    def reset(self):
        self.features = copy.deepcopy(self.data["features"])
        self.identities = set()
        self.anonymous = itertools.count(1)

    def listed(self, category):
        return [feature for feature in self.features if feature["category"] in (category, None)]

    def identity_of(self, account):
        if account is None:
            identity = "demo-identity-anon-%d" % next(self.anonymous)
        else:
            identity = "demo-identity-%s" % account["profile"]["id"]
        self.identities.add(identity)
        return identity

    def update(self, wanted):
        """The feature `wanted` names, changed or added; None when its name or status is missing."""
        name, status = member(wanted, "name", str), member(wanted, "status", str)
        if not name or status is None:
            return None
        version = wanted.get("version", 1)
        category = wanted.get("category", self.data["category"])
        feature = {"name": name, "status": status, "version": version, "category": category,
                   "params": wanted.get("params", {})}
        for index, known in enumerate(self.features):
            if (known["name"], known["version"], known["category"]) == (name, version, category):
                self.features[index] = feature
                break
        else:
            self.features.append(feature)
        return feature


def add_routes(app, state):
    features = Features()
    state.features = features

    def get_features(account, body):
        if account is None:
            return refused("not logged in")
        category = member(body, "category", str)
        if not category:
            return refused("category is missing")
        return OK, {"features": features.listed(category), "identity": features.identity_of(account)}

    state.requests["get-features"] = ("features", get_features)

    async def https_list(request):
        category = request.query.get("category", "")
        identity = request.query.get("identity")
        if identity is not None and identity not in features.identities:
            return web.json_response({"message": "unknown identity"}, status=404)
        if identity is None:
            identity = features.identity_of(None)
        return web.json_response({"features": features.listed(category), "identity": identity})

    async def update(request):
        feature = features.update(await request.json())
        if feature is None:
            return web.json_response({"message": "name and status are needed"}, status=400)
        sent = await wsapi.push_event(state, UPDATED, "", feature, routing={"category": feature["category"]})
        return web.json_response({"sockets": sent, "feature": feature})

    async def control(request):
        if request.method == "POST" and (await request.json()).get("reset"):
            features.reset()
        return web.json_response({"features": features.features, "identities": sorted(features.identities)})

    app.router.add_get("/api/v2/features", https_list)
    state.control_routes.append(("POST", "/_demo/features/update", update))
    state.control_routes.append(("GET", "/_demo/features", control))
    state.control_routes.append(("POST", "/_demo/features", control))
