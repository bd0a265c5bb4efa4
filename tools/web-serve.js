// Serves a folder of static files on 127.0.0.1 (for the web page and its test); prints the
// address. The port is the same every time (8642 unless told otherwise), since a browser keeps
// a page's storage, the saved quest with it, for one address: a new port would be a new site.
// Usage: node web-serve.js FOLDER [--port N]   (or TIDEWOLF_PORT=N; 0 takes a free port)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const DEFAULT_PORT = 8642;

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// Compressed when the browser takes gzip (PNG files are compressed already).
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);

// Files kept gzipped in memory while they stay unchanged.
const gzipped = new Map();
function gzipOf(file, bytes, mtimeMs) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === mtimeMs) return kept.bytes;
  const packed = zlib.gzipSync(bytes, { level: 9 });
  gzipped.set(file, { mtimeMs, bytes: packed });
  return packed;
}

function serve(folder, port, onListening, onError) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (statError, stat) => {
      if (statError || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      // Each answer is checked again with the server (a new build is seen at once); an
      // unchanged file is not sent again.
      const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        Vary: 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      fs.readFile(file, (error, bytes) => {
        if (error) {
          response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
          return;
        }
        let body = bytes;
        if (COMPRESSED.has(path.extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
          body = gzipOf(file, bytes, stat.mtimeMs);
          headers['Content-Encoding'] = 'gzip';
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : body);
      });
    });
  });
  server.on('error', (error) => {
    if (onError) onError(error);
    else throw error;
  });
  server.listen(port, '127.0.0.1', () => onListening(server, server.address().port));
  return server;
}

// The port asked for: --port N, else TIDEWOLF_PORT, else the default.
function portFrom(args, env) {
  const at = args.indexOf('--port');
  const text = at >= 0 ? args[at + 1] : env.TIDEWOLF_PORT;
  if (text === undefined || text === '') return DEFAULT_PORT;
  const port = Number(text);
  if (!Number.isInteger(port) || port < 0 || port > 65535) return null;
  return port;
}

if (require.main === module) {
  const args = process.argv.slice(2);
  const folder = args[0];
  const port = portFrom(args.slice(1), process.env);
  if (!folder || port === null) {
    console.error('usage: node web-serve.js FOLDER [--port N]   (or TIDEWOLF_PORT=N; 0: a free port)');
    process.exit(2);
  }
  serve(folder, port, (server, actual) => {
    console.log(`Tidewolf is served at http://127.0.0.1:${actual}/ (Ctrl+C stops it)`);
  }, (error) => {
    if (error.code === 'EADDRINUSE') {
      console.error(`web-serve.js: port ${port} is taken (is Tidewolf already served there?). ` +
        'Stop what uses it, or serve on another with --port N or TIDEWOLF_PORT=N ' +
        '(the browser keeps saved quests for each port apart).');
    } else {
      console.error(`web-serve.js: cannot serve on port ${port}: ${error.message}`);
    }
    process.exit(1);
  });
}

module.exports = { serve, DEFAULT_PORT };
