-- The entry script of the example game.
package.path = 'src/?.lua;' .. package.path
require('game').start()
