// Serves a folder of static files on 127.0.0.1 (for the web page and its test); prints the
// address. Usage: node web-serve.js FOLDER [PORT]   (no PORT, or 0: a free one)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

function serve(folder, port, onListening) {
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
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const type = TYPES[path.extname(file)] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' });
      response.end(bytes);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(server, server.address().port));
  return server;
}

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node web-serve.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(process.argv[3] || 0), (server, port) => {
    console.log(`Tidewolf is served at http://127.0.0.1:${port}/ (Ctrl+C stops it)`);
  });
}

module.exports = { serve };
